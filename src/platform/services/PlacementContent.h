#pragma once
// What a ready placement of the second advertising service holds. Only content of the show-ad
// kind can be shown; other kinds (a promotion of the maker's own games, custom content) are the
// game's to use as it likes, and showing them reports a failure.

#include <functional>
#include <string>

namespace fl {

class AdService;

enum class PlacementContentKind { ShowAd, Promo, Custom };
const char* PlacementContentKindName(PlacementContentKind kind);

enum class ShowResult { Failed, Skipped, Finished };
const char* ShowResultName(ShowResult result);

class PlacementContent {
 public:
  using FinishCallback = std::function<void(ShowResult)>;

  PlacementContent(AdService& service, std::string placementId, PlacementContentKind kind)
      : service_(service), placementId_(std::move(placementId)), kind_(kind) {}

  const std::string& PlacementId() const { return placementId_; }
  PlacementContentKind Kind() const { return kind_; }
  bool IsShowAd() const { return kind_ == PlacementContentKind::ShowAd; }
  bool IsReady() const;
  // Shows a show-ad content; finished is called on the main thread once it is over: finished
  // when watched to the end, skipped when closed early, failed when it could not be shown.
  void Show(FinishCallback finished);

 private:
  AdService& service_;
  std::string placementId_;
  PlacementContentKind kind_;
};

}  // namespace fl
