/*
 * Fills the component registry with the engine's and the game's classes, which InstallGame does
 * before it adds any module. Larger areas register their classes through a function of their own,
 * while the remaining classes are named here one by one. Both ways write to the same registry
 * passed in by the caller.
 */
#include "game/GameComponents.h"

#include "ads/AdComponents.h"
#include "course/BodyTrigger.h"
#include "course/CameraFollow2D.h"
#include "course/CameraFraming.h"
#include "course/Checkpoint.h"
#include "course/FinishedLine.h"
#include "course/ResetDynamicObject.h"
#include "course/SmoothFollow.h"
#include "course/SplineAnimator.h"
#include "flow/ControlsPage.h"
#include "flow/LevelButtonScript.h"
#include "flow/LevelSelectButtonPress.h"
#include "flow/MenuBackdrop.h"
#include "flow/MenuManager.h"
#include "flow/PageArrow.h"
#include "flow/PausePanel.h"
#include "flow/Persistent.h"
#include "flow/SceneButton.h"
#include "flow/ScreenSwitch.h"
#include "flow/SettingsMenu.h"
#include "flow/StoreTicker.h"
#include "flow/TimedSwitch.h"
#include "flow/backGroundScript.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/CoreComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/PresentationComponents.h"
#include "promo/MoreGamesButton.h"
#include "promo/PromoComponents.h"
#include "riding/AutopilotComponents.h"
#include "riding/GroundShadow.h"
#include "riding/Motorcycle_Controller.h"
#include "riding/RideEffectComponents.h"
#include "riding/ShockLink.h"
#include "riding/TouchControls.h"
#include "screens/ScreenComponents.h"
#include "timetrial/TimeTrialComponents.h"

// A new component class needs its header above and a Register line here, or a line in its area's
// own function; otherwise data files cannot name it.
void RegisterGameComponents(fl::ComponentRegistry& registry) {
  fl::RegisterCoreComponents(registry);
  fl::RegisterPhysicsComponents(registry);
  RegisterPresentationComponents(registry);
  fl::RegisterAudioComponents(registry);
  // From here on come the game's own groups; the classes inside them are listed where each
  // function is defined, not here.
  RegisterAdComponents(registry);
  RegisterPromoComponents(registry);
  RegisterScreenComponents(registry);
  registry.Register<SplineAnimator>();
  registry.Register<SmoothFollow>();
  registry.Register<CameraFollow2D>();
  registry.Register<CameraFraming>();
  RegisterAutopilotComponents(registry);
  registry.Register<Motorcycle_Controller>();
  registry.Register<ShockLink>();
  RegisterRideEffectComponents(registry);
  registry.Register<TouchControls>();
  registry.Register<GroundShadow>();
  registry.Register<BodyTrigger>();
  registry.Register<Checkpoint>();
  registry.Register<ResetDynamicObject>();
  registry.Register<FinishedLine>();
  registry.Register<MenuManager>();
  registry.Register<PausePanel>();
  registry.Register<LevelSelectButtonPress>();
  registry.Register<LevelButtonScript>();
  registry.Register<MenuBackdrop>();
  registry.Register<PageArrow>();
  registry.Register<MoreGamesButton>();
  registry.Register<ScreenSwitch>();
  // The settings screen and its controls page are separate components, so each needs its own line.
  registry.Register<SettingsMenu>();
  registry.Register<ControlsPage>();
  registry.Register<SceneButton>();
  // Persistent and backGroundScript each have their own static flag, so they stay two classes and
  // one does not stand in for the other.
  registry.Register<Persistent>();
  registry.Register<backGroundScript>();
  registry.Register<TimedSwitch>();
  // Used by test scenes, yet registered with the rest so that those scenes load through the same
  // setup as the game.
  registry.Register<StoreTicker>();
  RegisterTimeTrialComponents(registry);
}
