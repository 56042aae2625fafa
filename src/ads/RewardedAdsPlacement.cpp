/*
 * Waits for a video in a coroutine, so ShowAd returns at once and the video comes up in whichever
 * frame finds it ready. The polling loop and OffWaring share the once flag, but clearing it ends
 * only the scheduling, not the wait.
 */
#include "ads/RewardedAdsPlacement.h"

#include "platform/core/Runtime.h"
#include "platform/services/AdNetwork.h"

void RewardedAdsPlacement::Describe(fl::ClassBuilder<RewardedAdsPlacement>& c) {
  c.Field("GameId", &RewardedAdsPlacement::GameId)
      .Method("ShowAd", &RewardedAdsPlacement::ShowAd)
      .Method("OffWaring", &RewardedAdsPlacement::OffWaring);
}

void RewardedAdsPlacement::Start() {
  fl::AdNetwork* net = Rt().Module<fl::AdNetwork>();
  if (!net) {
    Rt().Log().Warning(
        "RewardedAdsPlacement: there is no ad network in this runtime; the video never becomes ready");
    return;
  }
  net->Service().Initialize(GameId, false);
}

void RewardedAdsPlacement::ShowAd() {
  once = true;
  StartTask(WaitForAd());
}

fl::Task RewardedAdsPlacement::WaitForAd() {
  // Looked up on every poll, not held: the task must not outlive what it points at.
  auto service = [this]() -> fl::AdService* {
    fl::AdNetwork* net = Rt().Module<fl::AdNetwork>();
    return net ? &net->Service() : nullptr;
  };
  while (!(service() && service()->IsReady(placementId))) {
    if (once) Invoke("OffWaring", 2.0f);
    co_await fl::NextFrame();
  }
  // The loop ended with a service that was present and ready, and nothing has suspended since, so
  // service() is used without another null test.
  fl::PlacementContent* content = service()->GetPlacementContent(placementId);
  if (content && content->IsShowAd()) {
    // The callback holds a Ref, not a bare this: if the component is gone when the result arrives,
    // Get gives null and the result is dropped.
    content->Show([self = fl::Ref<RewardedAdsPlacement>(this)](fl::ShowResult result) {
      if (RewardedAdsPlacement* p = self.Get()) p->AdFinished(result);
    });
  }
}

void RewardedAdsPlacement::OffWaring() {
  // At 60 frames a second about 120 calls are pending when the first one fires.
  CancelInvoke("OffWaring");
  once = false;
}

void RewardedAdsPlacement::AdFinished(fl::ShowResult) {}
