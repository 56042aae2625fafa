#pragma once
// The bike and its rider: wires the rig before the first frame, maps the player's input to
// throttle, brake and lean every frame, scores flips, leans the rider, sets the engine's pitch,
// turns the rider into a ragdoll after a crash, and pushes the bike every physics step. The
// run's shared state (crash, crashed, isControllable, score) comes from CourseRider, which the
// course behaviours read and write.

#include "course/CourseRider.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Transform.h"
#include "platform/physics/DriveJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PopupText.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"
#include "riding/FlipCombo.h"

namespace fl {
class Input;
}

class Motorcycle_Controller : public fl::Behaviour, public CourseRider {
  FL_COMPONENT(Motorcycle_Controller)

 public:
  static void Describe(fl::ClassBuilder<Motorcycle_Controller>& c);

  bool forMobile = false;
  bool is2D = false;
  bool usingAccelerometer = false;
  fl::Ref<fl::Transform> mobileButtons;
  fl::Ref<fl::ScreenTexture> throttleTexture, brakeTexture, leftTexture, rightTexture;
  fl::Ref<fl::RigidBody> body;
  fl::Ref<fl::RigidBody> frontFork, rearFork;
  fl::Ref<fl::RigidBody> frontWheel, rearWheel;
  float speed = 60;
  float groundedWeightFactor = 20;
  float inAirRotationSpeed = 10;
  float wheelieStrength = 15;
  fl::Ref<fl::HingeJoint> leftHand, rightHand, leftFoot, rightFoot;
  fl::Ref<fl::DriveJoint> hips;
  fl::Vector3 leanBackwardTargetPosition, leanForwardTargetPosition;
  float leanSpeed = 2;
  fl::Ref<fl::ParticleSystem> dirt;
  fl::Ref<fl::ParticleSystem> backflipParticle, frontflipParticle;
  fl::Ref<fl::ScreenText> scoreText;
  // The head-up display's flip pop-up (the scene object "flip popup", with the flip sound on
  // it); a scene without one scores flips all the same.
  fl::Ref<fl::PopupText> flipPopup;
  fl::Color scoreTextColor{1, 1, 1, 1};
  fl::Ref<fl::SceneObject> MobileControls;
  int thrust = 30;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // On-screen control handlers (bound by the scenes to the touch controls).
  void MoveFarword(bool value);
  void ApplyBreak(bool value);
  void ApplyBreakStay();
  void MoveLeft(bool value);
  void MoveLeftStay();
  void MoveRight(bool value);
  void MoveRightStay();
  void JumpFunction();
  void EnableJumpAgain();

  // The chassis's rotation about the world z axis, in degrees in [0, 360).
  float ChassisAngle() const;
  static std::string ScoreString();

  // Read-only views of the private state, for tests, the autopilot and the dump.
  bool Accelerating() const { return accelerate; }
  bool Braking() const { return brake; }
  bool LeaningBack() const { return left; }
  bool LeaningForward() const { return right; }
  bool LeanAsked() const { return leftORright; }
  bool OnGround() const { return onGround; }
  bool InAir() const { return inAir; }
  bool Flip() const { return flip; }
  bool JumpCoolingDown() const { return jumpAgian; }
  bool AskedForAd() const { return showAd; }
  float Pitch() const { return pitch; }
  const fl::RaycastHit& LastHit() const { return hit; }

  // The control flags as the keyboard mapping sets them; the autopilot drives through here.
  void SetControlFlags(bool throttle, bool brakeOn, bool leanBack, bool leanForward);

  // While a pause holds the ride, the player's keys, taps and on-screen controls are not read
  // (a press on the pause panel never restarts or respawns) and the controls let go, so nothing
  // held or let go during the pause acts on the ride: it reads the input afresh when it goes on.
  void HoldInputs(bool held);
  bool InputsHeld() const { return inputsHeld; }

  // What the course does to the bike.
  bool ForMobile() const override { return forMobile; }
  void LockRearWheel() override;
  void HideMobileControls() override;

  // Flip scoring over one chassis angle; exposed so the rule can be checked without a ride.
  void ScoreFlips(float chassisAngle);
  // Flips linked in the current jump, as the pop-up counts them.
  const FlipCombo& Combo() const { return combo; }

 private:
  void ShowAdFunction();
  // Throttle, brake and lean from the keys and the controller.
  void ReadRidingKeys(const fl::Input& in);
  void CrashReaction();
  // R after a crash with a level placed by the single-scene menu: restarts that level; false
  // when no such level is placed.
  bool RestartPlacedLevel();
  void RewriteScore();
  // The pop-up, the sound and the particles of a scored flip.
  void CelebrateFlip(FlipKind kind, fl::ParticleSystem* particles);
  fl::Behaviour* CameraFollower() const;
  void SetFollowerTarget(fl::Transform* target) const;
  fl::RigidBody* PushedBody(int childIndex) const;
  void Push(int childIndex, const fl::Vector3& force) const;

  fl::RaycastHit hit;
  bool onGround = false, inAir = false;
  fl::Ref<fl::AudioSource> audioSource;
  float pitch = 0;
  bool flip = false;
  FlipCombo combo;
  bool accelerate = false, brake = false, left = false, right = false, leftORright = false;
  bool jumpAgian = false;
  bool showAd = false;
  bool inputsHeld = false;
};
