#pragma once
// Values shared by the advertising SDK stand-ins and the game's ad code: banner sizes and
// positions, event arguments, the multicast events the SDK objects raise, and their sender.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ClassBuilder.h"

namespace fl {

// Where a banner sits in the window. The numbers are the SDK's own, so data can name them.
enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
const char* AdPositionName(AdPosition position);

// A banner size in the SDK's units (one unit is one window pixel on the desktop).
struct AdSize {
  int width = 320;
  int height = 50;
  bool smart = false;  // full window width, height chosen from the window height

  static AdSize Banner() { return {320, 50, false}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  static AdSize IABBanner() { return {468, 60, false}; }
  static AdSize Leaderboard() { return {728, 90, false}; }
  static AdSize SmartBanner() { return {0, 0, true}; }
  static AdSize Custom(int width, int height) { return {width, height, false}; }

  // The size on a window of that many pixels (only a smart banner depends on it).
  AdSize On(int windowWidth, int windowHeight) const;
  std::string Text() const;  // "320x50" or "smart"
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

// Where an object stands in its load: never asked, on the way, ready, or refused.
enum class AdLoadState { None, Loading, Loaded, Failed };
const char* AdLoadStateName(AdLoadState state);

struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0;
};

// What raised an event: a banner view, an interstitial or the rewarded-video object.
class AdObject {
 public:
  virtual ~AdObject() = default;
  virtual const char* Kind() const = 0;
};

// A list of handlers, raised by the SDK on the main thread. Handlers added while it is being
// raised are called from the next raise on.
template <class Args>
class AdEvent {
 public:
  using Handler = std::function<void(AdObject* sender, const Args& args)>;

  AdEvent& operator+=(Handler handler) {
    handlers_.push_back(std::move(handler));
    return *this;
  }
  void Raise(AdObject* sender, const Args& args) const {
    auto copy = handlers_;
    for (const auto& h : copy)
      if (h) h(sender, args);
  }
  std::size_t HandlerCount() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
};

// From data an ad position is its number, 0 to 6; anything else is a data error.
template <>
struct FieldCodec<AdPosition> {
  static void Set(AdPosition& m, const Json& v, LoadContext& ctx);
  static Json Get(const AdPosition& m) { return static_cast<int>(m); }
};

}  // namespace fl
