#pragma once
// The eligible entries of one screen number of the main banners, gathered in the grouping pass.
// Only how many slot letters a screen has matters (it bounds the screen's rotation index).

#include <cstdint>
#include <string>
#include <vector>

class ZPX_Grouping {
 public:
  explicit ZPX_Grouping(std::int32_t screenId = 0) : screenID_(screenId) {}

  std::int32_t ScreenID() const { return screenID_; }
  void SetScreenID(std::int32_t id) { screenID_ = id; }

  const std::vector<std::string>& SlotIDs() const { return _SlotIDs; }
  std::vector<std::string>& SlotIDs() { return _SlotIDs; }

 private:
  std::int32_t screenID_;
  std::vector<std::string> _SlotIDs;
};
