/*
 * Drives the motorcycle: control flags become physics torques, and the ride's score, engine sound,
 * crash and restart are handled around them. Update refreshes the flags from the keys, or leaves
 * them to the on-screen control methods when forMobile is set, and FixedUpdate applies them to the
 * rear wheel and chassis. FixedUpdate ends with a ground ray whose onGround and inAir results
 * steer the next physics step, while Update passes inAir on to the flip combo. When the static
 * crash flag is raised, Update runs CrashReaction once, which ends control and opens the way to a
 * restart or a checkpoint return.
 */
#include "riding/Motorcycle_Controller.h"

#include <cmath>

#include "ads/AdmobManager.h"
#include "course/CameraFollow2D.h"
#include "course/Checkpoint.h"
#include "course/SmoothFollow.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace {
// Measured from the rear wheel's centre, so it has to exceed that wheel's radius or the ray ends
// before it reaches the ground.
constexpr float kProbeLength = 0.4f;
constexpr float kMinPitch = 0.5f;
constexpr float kMaxPitch = 1.8f;

float ClampPitch(float p) { return fl::Clamp(p, kMinPitch, kMaxPitch); }
}  // namespace

// The entries at the end are statics: one value serves every bike, which is why Start has to clear
// the crash flags.
void Motorcycle_Controller::Describe(fl::ClassBuilder<Motorcycle_Controller>& c) {
  c.Field("forMobile", &Motorcycle_Controller::forMobile)
      .Field("is2D", &Motorcycle_Controller::is2D)
      .Field("usingAccelerometer", &Motorcycle_Controller::usingAccelerometer)
      .Field("body", &Motorcycle_Controller::body)
      .Field("frontFork", &Motorcycle_Controller::frontFork)
      .Field("rearFork", &Motorcycle_Controller::rearFork)
      .Field("frontWheel", &Motorcycle_Controller::frontWheel)
      .Field("rearWheel", &Motorcycle_Controller::rearWheel)
      .Field("speed", &Motorcycle_Controller::speed)
      .Field("groundedWeightFactor", &Motorcycle_Controller::groundedWeightFactor)
      .Field("inAirRotationSpeed", &Motorcycle_Controller::inAirRotationSpeed)
      .Field("wheelieStrength", &Motorcycle_Controller::wheelieStrength)
      .Field("leftHand", &Motorcycle_Controller::leftHand)
      .Field("rightHand", &Motorcycle_Controller::rightHand)
      .Field("leftFoot", &Motorcycle_Controller::leftFoot)
      .Field("rightFoot", &Motorcycle_Controller::rightFoot)
      .Field("hips", &Motorcycle_Controller::hips)
      .Field("leanBackwardTargetPosition", &Motorcycle_Controller::leanBackwardTargetPosition)
      .Field("leanForwardTargetPosition", &Motorcycle_Controller::leanForwardTargetPosition)
      .Field("leanSpeed", &Motorcycle_Controller::leanSpeed)
      .Field("dirt", &Motorcycle_Controller::dirt)
      .Field("scoreTextColor", &Motorcycle_Controller::scoreTextColor)
      .Field("MobileControls", &Motorcycle_Controller::MobileControls)
      .Field("thrust", &Motorcycle_Controller::thrust)
      .Method("MoveFarword", &Motorcycle_Controller::MoveFarword)
      .Method("ApplyBreak", &Motorcycle_Controller::ApplyBreak)
      .Method("ApplyBreakStay", &Motorcycle_Controller::ApplyBreakStay)
      .Method("MoveLeft", &Motorcycle_Controller::MoveLeft)
      .Method("MoveLeftStay", &Motorcycle_Controller::MoveLeftStay)
      .Method("MoveRight", &Motorcycle_Controller::MoveRight)
      .Method("MoveRightStay", &Motorcycle_Controller::MoveRightStay)
      .Method("JumpFunction", &Motorcycle_Controller::JumpFunction)
      .Method("EnableJumpAgain", &Motorcycle_Controller::EnableJumpAgain)
      .Method("ShowAdFunction", &Motorcycle_Controller::ShowAdFunction)
      .Static("crash", &crash)
      .Static("crashed", &crashed)
      .Static("isControllable", &isControllable)
      .Static("score", &score);
}

// Holds only until the next FixedUpdate of a controllable bike, which sets the lock again from the
// brake flag.
void Motorcycle_Controller::LockRearWheel() {
  if (auto* wheel = rearWheel.Get()) wheel->SetRotationLocked(true);
}

void Motorcycle_Controller::HideMobileControls() {
  if (auto* mc = MobileControls.Get()) mc->SetActive(false);
}

std::string Motorcycle_Controller::ScoreString() { return "SCORE : " + std::to_string(score); }

// Without a body the angle is 0, which never arms a flip in ScoreFlips.
float Motorcycle_Controller::ChassisAngle() const {
  const fl::RigidBody* b = body.Get();
  if (!b) return 0;
  return b->GetTransform().Rotation().EulerAngles().z;
}

void Motorcycle_Controller::RewriteScore() {
  if (auto* t = scoreText.Get()) t->SetText(ScoreString());
}

fl::Behaviour* Motorcycle_Controller::CameraFollower() const {
  fl::Camera* cam = fl::Camera::Main(Rt());
  if (!cam) return nullptr;
  if (is2D) return cam->Object().GetComponent<CameraFollow2D>();
  return cam->Object().GetComponent<SmoothFollow>();
}

// A missing camera or follower makes both casts null, so the call then does nothing.
void Motorcycle_Controller::SetFollowerTarget(fl::Transform* target) const {
  fl::Behaviour* f = CameraFollower();
  if (auto* f2 = dynamic_cast<CameraFollow2D*>(f)) f2->target = target;
  if (auto* f3 = dynamic_cast<SmoothFollow*>(f)) f3->target = target;
}

void Motorcycle_Controller::Start() {
  fl::Runtime& rt = Rt();
  rt.GetInput().SetMultiTouchEnabled(true);
  // On a touch device the bike is driven by the on-screen controls.
  if (rt.GetInput().TouchSupported()) forMobile = true;
  // These are static and would otherwise carry the last bike's crash into this one. The score is
  // deliberately absent here: it stays as it is for a new bike, and Update zeroes it on a restart.
  crash = false;
  crashed = false;
  isControllable = true;
  // A bike that starts is ridden: the game-over screen a crash showed (the first child of
  // "GUI") goes, so a rider back at his last checkpoint does not ride on under it.
  if (fl::SceneObject* gui = rt.Find("GUI"))
    if (fl::Transform* first = gui->GetTransform().GetChild(0)) first->Object().SetActive(false);

  // The scene provides these; a scene without them (a test bench, a menu preview) still rides.
  if (fl::SceneObject* mb = rt.Find("mobile buttons")) {
    mobileButtons = &mb->GetTransform();
    // Gives null when the child or its texture is missing, so each button is optional by itself.
    auto child = [&](const char* name) -> fl::ScreenTexture* {
      fl::Transform* t = mb->GetTransform().Find(name);
      return t ? t->Object().GetComponent<fl::ScreenTexture>() : nullptr;
    };
    throttleTexture = child("throttle");
    brakeTexture = child("brake");
    leftTexture = child("left");
    rightTexture = child("right");
  }
  if (fl::SceneObject* o = rt.Find("backflip particle"))
    backflipParticle = o->GetComponent<fl::ParticleSystem>();
  if (fl::SceneObject* o = rt.Find("frontflip particle"))
    frontflipParticle = o->GetComponent<fl::ParticleSystem>();
  if (fl::SceneObject* o = rt.Find("score text")) scoreText = o->GetComponent<fl::ScreenText>();
  if (fl::SceneObject* o = rt.Find("flip popup")) flipPopup = o->GetComponent<fl::PopupText>();
  if (auto* t = scoreText.Get()) {
    t->SetText(ScoreString());
    t->SetColor(scoreTextColor);
  }
  // Brings the camera back to the chassis, since a crash points it at the rider's left hand.
  if (body) SetFollowerTarget(&body->GetTransform());

  if (auto* physics = rt.Module<fl::PhysicsWorld>()) {
    fl::Collider* chassis = body ? body->Object().GetComponent<fl::Collider>() : nullptr;
    for (fl::RigidBody* wheel : {frontWheel.Get(), rearWheel.Get()}) {
      fl::Collider* w = wheel ? wheel->Object().GetComponent<fl::Collider>() : nullptr;
      // Wheels sit close to the chassis; without this their colliders would push each other apart
      // wherever they overlap.
      if (w && chassis) physics->IgnoreCollision(*w, *chassis, true);
    }
    int moto = rt.NameToLayer("Motorcycle");
    int ragdoll = rt.NameToLayer("Ragdoll");
    // While riding, the rider's body must not collide with the bike it is joined to. CrashReaction
    // turns this pair on again, so each new bike has to switch it off. A negative index means the
    // layer does not exist.
    if (moto >= 0 && ragdoll >= 0) physics->IgnoreLayerCollision(moto, ragdoll, true);
    if (moto >= 0) physics->IgnoreLayerCollision(moto, moto, true);
  }
  if (body) audioSource = body->Object().GetComponent<fl::AudioSource>();
  // The same number caps the wheel spin here, scales the drive torque in FixedUpdate and divides
  // the spin in the engine pitch, so changing it alters all three.
  if (auto* w = rearWheel.Get()) w->maxAngularVelocity = speed;
  if (auto* w = frontWheel.Get()) w->maxAngularVelocity = speed;
}

void Motorcycle_Controller::SetControlFlags(bool throttle, bool brakeOn, bool leanBack, bool leanForward) {
  accelerate = throttle;
  brake = brakeOn;
  left = leanBack;
  right = leanForward;
  leftORright = leanBack || leanForward;
}

// Overwrites all five flags from the current keys, so nothing set by the on-screen methods lasts
// past a frame in which this runs.
void Motorcycle_Controller::ReadRidingKeys(const fl::Input& in) {
  float h = in.GetAxisRaw("Horizontal");
  float v = in.GetAxisRaw("Vertical");
  leftORright = h != 0;
  right = h > 0;
  left = h < 0;
  accelerate = v > 0 || in.GetActionButton(fl::Action::Throttle);
  brake = v < 0 || in.GetActionButton(fl::Action::Brake);
}

// Update stops reading keys while inputs are held, so the flags are cleared here; otherwise
// FixedUpdate would go on applying the last throttle or lean. On mobile they stay cleared after
// release until a control method sets one.
void Motorcycle_Controller::HoldInputs(bool held) {
  inputsHeld = held;
  if (held) {
    SetControlFlags(false, false, false, false);
  } else if (isControllable && !forMobile) {
    // The keys as they are now, whichever runs first in the frame the ride goes on.
    ReadRidingKeys(Rt().GetInput());
  }
}

// A flip is armed while the angle is between 210 and 220 degrees and counted when the bike comes
// back near upright. Rising from 215 to 325 scores a back flip; falling from 215 to 25 scores a
// front flip. Counting clears the mark, so an angle that then passes from 325 on to 10 does not
// score a second time.
void Motorcycle_Controller::ScoreFlips(float z) {
  if (z > 210 && z < 220) flip = true;
  if (z > 320 && flip) {
    flip = false;
    score += FlipCombo::Points(FlipKind::Back);
    RewriteScore();
    CelebrateFlip(FlipKind::Back, backflipParticle.Get());
  }
  if (z < 30 && flip) {
    flip = false;
    score += FlipCombo::Points(FlipKind::Front);
    RewriteScore();
    CelebrateFlip(FlipKind::Front, frontflipParticle.Get());
  }
}

void Motorcycle_Controller::CelebrateFlip(FlipKind kind, fl::ParticleSystem* particles) {
  // Comes before the null checks, so the combo is told of the flip even in a scene without
  // particles or a popup.
  const std::string text = combo.Flip(kind);
  if (particles) {
    // The stings live in the level kit, far from the bike: each one bursts where the bike is.
    if (const fl::RigidBody* chassis = body.Get()) particles->GetTransform().SetPosition(chassis->Position());
    particles->Emit(1);
  }
  if (fl::PopupText* popup = flipPopup.Get()) {
    popup->Show(text);
    if (auto* sound = popup->Object().GetComponent<fl::AudioSource>()) sound->Play();
  }
}

void Motorcycle_Controller::Update() {
  fl::Runtime& rt = Rt();
  const fl::Input& in = rt.GetInput();
  const float dt = rt.DeltaTime();

  if (isControllable) {
    if (!forMobile && !inputsHeld) ReadRidingKeys(in);
    ScoreFlips(ChassisAngle());
    // Follows ScoreFlips, so a flip finished in this frame reaches the combo before its tick. The
    // inAir value is the one the latest physics step left.
    combo.Tick(!inAir, dt);
    if (leftORright) {
      if (auto* j = hips.Get()) {
        // The share of the remaining way covered this frame: leanSpeed 5 at 0.02 s moves the hips
        // a tenth of it. The clamp stops a long frame from overshooting. With no lean held the
        // target stays where it is.
        float f = fl::Clamp01(leanSpeed * dt);
        if (left) j->SetTargetPosition(fl::Vector3::Lerp(j->TargetPosition(), leanBackwardTargetPosition, f));
        if (right) j->SetTargetPosition(fl::Vector3::Lerp(j->TargetPosition(), leanForwardTargetPosition, f));
      }
    }
    if (accelerate) {
      float s = rearWheel ? rearWheel->AngularVelocity().SqrMagnitude() : 0;
      // Built afresh from the wheel spin, not added to the old pitch. With speed 25, a spin of 10
      // and a 0.02 s frame, it is 1 + 100 / 25 * 2 * 0.02 = 1.16.
      pitch = ClampPitch(1 + (s / speed) * 2 * dt);
    } else {
      pitch = ClampPitch(pitch - 2 * dt);
    }
  }

  // CrashReaction sets crashed, so it runs once per crash; being ahead of the restart checks, it
  // lets them see the crash in the same frame.
  if (crash && !crashed) CrashReaction();

  // Runs in every state on top of the steps above: coasting lowers the pitch by 4 a second, while
  // a crashed bike loses 2 a second, down to kMinPitch.
  pitch = ClampPitch(pitch - 2 * dt);
  if (auto* a = audioSource.Get()) a->pitch = pitch;

  // Held inputs also block restart and checkpoint return, but the crash reaction and engine sound
  // above still run.
  if (inputsHeld) return;
  // The count is tested first, so touch 0 is read only when it exists. Testing for Began makes a
  // resting finger count once and not on every frame.
  const bool firstTouchBegan = in.TouchCount() > 0 && in.GetTouch(0).phase == fl::TouchPhase::Began;
  if (in.GetActionDown(fl::Action::Restart) || (in.TouchCount() >= 2 && firstTouchBegan)) {
    if (crashed) {
      // The score is static and would survive the scene load.
      score = 0;
      if (!RestartPlacedLevel()) rt.LoadScene(rt.ActiveSceneIndex());
    }
  }
  if (Checkpoint::lastPoint) {
    if (in.GetActionDown(fl::Action::Checkpoint) || (in.TouchCount() >= 1 && firstTouchBegan)) {
      if (crashed) {
        Checkpoint::Reset();
        // Only the crashed bike goes; unlike a restart, this path keeps the score.
        rt.Destroy(&Object());
      }
    }
  }
}

bool Motorcycle_Controller::RestartPlacedLevel() {
  // The single-scene menu places the level into its own scene (its object is named
  // "LevelN(Clone)"): loading the scene again would drop the player at the main menu, so the
  // menu manager restarts the level, as its RESTART button does. It is called by name: the
  // menu lives above the bike.
  fl::Runtime& rt = Rt();
  fl::SceneObject* level = rt.FindWithTag("Level");
  // A level whose name has no parenthesis was not placed as a clone, and the false result makes
  // Update load the active scene again.
  if (!level || level->Name().find('(') == std::string::npos) return false;
  for (fl::Behaviour* b : rt.FindObjectsOfType<fl::Behaviour>())
    if (b->Class().name == "MenuManager") return rt.CallByName(*b, "Restart");
  // Without a menu manager the caller falls back to loading the scene.
  return false;
}

void Motorcycle_Controller::CrashReaction() {
  fl::Runtime& rt = Rt();
  // Must precede the loop below, because the hand is reached through its joint, which is about to
  // be destroyed.
  if (auto* hand = leftHand.Get()) SetFollowerTarget(&hand->GetTransform());
  // These joints tie the rider to the bike; once they are gone he falls freely.
  for (fl::Joint* j : std::initializer_list<fl::Joint*>{leftHand.Get(), rightHand.Get(), leftFoot.Get(),
                                                        rightFoot.Get(), hips.Get()})
    if (j) rt.Destroy(j);
  if (auto* physics = rt.Module<fl::PhysicsWorld>()) {
    int moto = rt.NameToLayer("Motorcycle");
    int ragdoll = rt.NameToLayer("Ragdoll");
    // Now that he is loose, the rider can hit the bike again.
    if (moto >= 0 && ragdoll >= 0) physics->IgnoreLayerCollision(moto, ragdoll, false);
  }
  if (!is2D) {
    for (fl::RigidBody* b : {body.Get(), frontFork.Get(), frontWheel.Get(), rearFork.Get(), rearWheel.Get()})
      if (b) b->SetConstraints(fl::RigidbodyConstraints::None);
  }
  // The game-over screen is the first child of "GUI"; a scene without one simply shows nothing.
  fl::SceneObject* gui = rt.Find("GUI");
  if (fl::Transform* first = gui ? gui->GetTransform().GetChild(0) : nullptr) {
    first->Object().SetActive(true);
  } else {
    rt.Log().Warning("crash: no \"GUI\" with a first child to show");
  }
  if (auto* mc = MobileControls.Get()) mc->SetActive(false);
  // From here FixedUpdate only stops the dust, and Update no longer reads controls or scores
  // flips.
  isControllable = false;
  crashed = true;
  // The flag lets each bike ask for the ad once. Invoke takes the method by name, so a rename has
  // to change this string and the one in Describe together.
  if (!showAd) {
    Invoke("ShowAdFunction", 0.1f);
    showAd = true;
  }
}

void Motorcycle_Controller::ShowAdFunction() { AdmobManager::ShowInterstitialOnInstance(Rt()); }

// Lean and dust use the onGround and inAir found at the end of the previous step, as the ray is
// cast last.
void Motorcycle_Controller::FixedUpdate() {
  fl::Runtime& rt = Rt();
  fl::ParticleSystem* dust = dirt.Get();
  if (!isControllable) {
    if (dust) dust->Stop();
    return;
  }
  fl::RigidBody* chassis = body.Get();
  fl::RigidBody* rear = rearWheel.Get();
  fl::RigidBody* front = frontWheel.Get();
  if (!chassis || !rear) return;
  const float dt = rt.FixedDeltaTime();

  if (accelerate) {
    rear->SetRotationLocked(false);
    // Scaling an impulse by dt makes it act like a steady torque whatever the step length: speed
    // 25 at 0.02 s gives 0.5 per step. Negative z is the forward roll.
    rear->AddTorque({0, 0, -speed * dt}, fl::ForceMode::Impulse);
    if (onGround) {
      if (dust) {
        if (!dust->IsPlaying()) dust->Play();
        dust->GetTransform().SetPosition(rear->Position());
      }
    } else if (dust) {
      dust->Stop();
    }
  } else if (dust) {
    dust->Stop();
  }

  // Placed after the throttle, so with both held the wheel ends the step locked and the brake
  // wins.
  rear->SetRotationLocked(brake);

  const float a = rt.GetInput().Acceleration().x;
  const float absA = std::fabs(a);
  // On mobile the size of the tilt sets the lean strength; the direction still comes from the left
  // and right flags.
  const float k = forMobile ? absA : 1.0f;
  // Left is tested first, so it wins if both flags are set. At a 0.02 s step, dt * 100 doubles the
  // chosen factor.
  if (left && !inAir) {
    chassis->AddTorque({0, 0, dt * k * groundedWeightFactor * 100});
    fl::Vector3 v = chassis->Velocity();
    // Uses the tilt itself, not k, so without accelerometer input there is no lift. It grows with
    // the square of the speed: tilt 0.5, strength 20 and 10 m/s give 10.
    fl::Vector3 force = chassis->Up() * absA * wheelieStrength * v.SqrMagnitude() / 100;
    if (front) {
      fl::Vector3 fw = front->Position();
      // Applied half a unit below the front wheel's centre, at the chassis's own z so that the
      // lift is not off to one side.
      chassis->AddForceAtPosition(force, {fw.x, fw.y - 0.5f, chassis->GetTransform().Position().z});
    }
  } else if (left && inAir) {
    chassis->AddTorque({0, 0, dt * k * inAirRotationSpeed * 100});
  } else if (right && !inAir) {
    chassis->AddTorque({0, 0, -dt * k * groundedWeightFactor * 100});
  } else if (right && inAir) {
    chassis->AddTorque({0, 0, -dt * k * inAirRotationSpeed * 100});
  }

  fl::RaycastHit probe;
  auto* physics = rt.Module<fl::PhysicsWorld>();
  // The ray follows the chassis's own down direction, so a bike on its back probes upwards.
  if (physics && physics->Raycast(rear->Position(), -chassis->Up(), kProbeLength, probe)) {
    hit = probe;
    // Anything the ray meets ends the flight, but only an object tagged "Ground" lets the wheel
    // throw dirt.
    onGround = probe.object && probe.object->CompareTag("Ground");
    inAir = false;
  } else {
    onGround = false;
    inAir = true;
  }
}

// The indexes 1, 2 and 5 passed in below rely on the order of the bike's children; reordering them
// would push other parts. Null means no such child or no body under it.
fl::RigidBody* Motorcycle_Controller::PushedBody(int childIndex) const {
  fl::Transform* child = GetTransform().GetChild(childIndex);
  return child ? child->Object().GetComponentInChildren<fl::RigidBody>() : nullptr;
}

void Motorcycle_Controller::Push(int childIndex, const fl::Vector3& force) const {
  // Acceleration mode leaves mass out, so the numbers below act alike on light and heavy parts.
  if (fl::RigidBody* b = PushedBody(childIndex)) b->AddForce(force, fl::ForceMode::Acceleration);
}

void Motorcycle_Controller::MoveFarword(bool value) { accelerate = value; }

// The downward push is the same for either value; only the brake flag follows it.
void Motorcycle_Controller::ApplyBreak(bool value) {
  Rt().Log().Info("pointer Was Clicked.");
  Push(1, {0, -50, 0});
  Push(2, {0, -50, 0});
  Push(5, {0, -50, 0});
  brake = value;
}

void Motorcycle_Controller::ApplyBreakStay() {
  Push(1, {0, -10, 0});
  Push(2, {0, -10, 0});
  Push(5, {0, -10, 0});
}

// Lifting child 1 while pressing child 2 down turns the bike, on top of the lean torque that the
// left flag brings in FixedUpdate.
void Motorcycle_Controller::MoveLeft(bool value) {
  Push(1, {0, 200, 0});
  Push(2, {0, -100, 0});
  left = value;
  leftORright = value;
}

// Same directions as MoveLeft at 15 percent of the strength, leaving the flags alone.
void Motorcycle_Controller::MoveLeftStay() {
  Push(1, {0, 30, 0});
  Push(2, {0, -15, 0});
}

void Motorcycle_Controller::MoveRight(bool value) {
  Push(1, {0, -200, 0});
  Push(2, {0, 50, 0});
  right = value;
  leftORright = value;
}

// Mirrors MoveLeftStay with both signs turned round.
void Motorcycle_Controller::MoveRightStay() {
  Push(1, {0, -30, 0});
  Push(2, {0, 15, 0});
}

void Motorcycle_Controller::JumpFunction() {
  if (jumpAgian) return;
  // Overwrites whatever value the field was given, so the impulse is 40 along x and 40 along y in
  // world axes, however the bike is tilted.
  thrust = 40;
  if (fl::RigidBody* b = PushedBody(5))
    b->AddForce({static_cast<float>(thrust), static_cast<float>(thrust), 0}, fl::ForceMode::Impulse);
  // Blocks further jumps until EnableJumpAgain runs a second later, even if child 5 had no body to
  // push.
  jumpAgian = true;
  Invoke("EnableJumpAgain", 1.0f);
}

void Motorcycle_Controller::EnableJumpAgain() { jumpAgian = false; }
