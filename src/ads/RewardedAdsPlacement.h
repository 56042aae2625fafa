#pragma once
// Shows a rewarded video of the second advertising service: it starts the service with the
// game's id, and each ShowAd() waits, polling every frame, until the placement is ready, then
// shows it. For the first two seconds of waiting `once` is set (each waiting frame schedules an
// OffWaring; the first to fire cancels the rest). Nothing is granted for a watched video.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/services/PlacementContent.h"

class RewardedAdsPlacement : public fl::Behaviour {
  FL_COMPONENT(RewardedAdsPlacement)

 public:
  static void Describe(fl::ClassBuilder<RewardedAdsPlacement>& c);

  std::string GameId;

  void Start() override;
  void ShowAd();

  // Read-only views for tests and the developer panel.
  bool Once() const { return once; }
  const std::string& PlacementId() const { return placementId; }

 private:
  void OffWaring();
  void AdFinished(fl::ShowResult result);
  fl::Task WaitForAd();

  std::string placementId = "rewardedVideo";
  bool once = false;
};
