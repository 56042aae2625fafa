#pragma once
// Test hooks for the developer's ad panel: each forwards to the live ad manager (or loads a
// scene). With no live manager a hook does nothing but write one warning.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class AdmobTestCall : public fl::Behaviour {
  FL_COMPONENT(AdmobTestCall)

 public:
  static void Describe(fl::ClassBuilder<AdmobTestCall>& c);

  std::string sceneToLoad;

  void LoadInterstitial();
  // Goes through the manager's frequency rule: a ready interstitial still waits its turn.
  void ShowInterstitial();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowRewardedVideo();
  void LoadRewardedBasedVideo();
  void SceneLoad();
};
