#include "riding/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "course/BodyTrigger.h"
#include "course/Checkpoint.h"
#include "course/SplineAnimator.h"
#include "platform/core/Runtime.h"
#include "platform/core/Spline.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Display.h"
#include "riding/AutopilotHint.h"
#include "riding/Motorcycle_Controller.h"

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kWheelRadius = 0.34f;
// How far below the chassis the wheels' contact patch lies on a level bike.
constexpr float kChassisHeight = 0.55f;
// Lean torques turn the whole bike at about this rate in the air (degrees per second squared),
// and the chassis is capped near this angular speed; the estimate adapts during the ride.
constexpr float kAirAlpha = 340;
constexpr float kOmegaMaxDefault = 400;
constexpr double kRespawnDelay = 0.8;  // a player looks at the crash before pressing a key
constexpr double kNoBikeLimit = 5;
constexpr double kStartShotDelay = 1;  // seconds after the bike is first seen

float WrapDeg(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// The slope of a surface with this normal, in degrees: positive where it rises toward +x.
float SlopeOf(const fl::Vector3& n) { return std::atan2(-n.x, n.y) * kRadToDeg; }

const fl::KeyCode kKeys[4] = {fl::KeyCode::UpArrow, fl::KeyCode::DownArrow, fl::KeyCode::LeftArrow,
                              fl::KeyCode::RightArrow};

}  // namespace

bool ParseAutopilotDriver(const std::string& name, AutopilotDriver& driver) {
  if (name == "expert") {
    driver = AutopilotDriver::Expert;
  } else if (name == "novice") {
    driver = AutopilotDriver::Novice;
  } else {
    return false;
  }
  return true;
}

Autopilot::Autopilot(fl::Runtime& rt, AutopilotOptions options)
    : rt_(rt), options_(std::move(options)), shots_(options_.shotsDir, options_.level) {}

Autopilot::~Autopilot() {
  if (outcome_.done) return;
  outcome_.reason = seenBike_ ? "the run ended before the finish" : "no bike in the scene";
  // Where the bike was when the run was cut short, not the origin.
  if (seenBike_) outcome_.stuckAt = lastSeenAt_;
  if (onDone) onDone(*this);
}

Autopilot& AddAutopilot(fl::Runtime& rt, AutopilotOptions options) {
  Autopilot* a = rt.AddModule(std::make_unique<Autopilot>(rt, std::move(options)));
  rt.AddStateProvider("Autopilot", [a] { return a->OutcomeJson(); });
  return *a;
}

float Autopilot::RotationTime(float degrees, float omega, float alpha, float omegaMax) {
  if (degrees < 0) return RotationTime(-degrees, -omega, alpha, omegaMax);
  if (alpha <= 0) return 1e9f;
  float w0 = std::min(omega, omegaMax);
  float brakeDistance = w0 > 0 ? w0 * w0 / (2 * alpha) : 0;
  if (brakeDistance > degrees) {
    // Too fast already: stop, then come back the way it overshot.
    float over = brakeDistance - degrees;
    return w0 / alpha + 2 * std::sqrt(over / alpha);
  }
  // Push to a peak speed, then counter-push to rest exactly at the end.
  float peak = std::sqrt(alpha * degrees + w0 * w0 / 2);
  if (peak <= omegaMax) return (peak - w0) / alpha + peak / alpha;
  float pushDistance = (omegaMax * omegaMax - w0 * w0) / (2 * alpha);
  float stopDistance = omegaMax * omegaMax / (2 * alpha);
  float cruise = degrees - pushDistance - stopDistance;
  return (omegaMax - w0) / alpha + omegaMax / alpha + cruise / omegaMax;
}

int Autopilot::RayMask() const {
  int mask = fl::PhysicsWorld::DefaultRaycastLayers;
  for (const char* layer : {"Motorcycle", "Ragdoll", "Props"}) {
    int l = rt_.NameToLayer(layer);
    if (l >= 0) mask &= ~(1 << l);
  }
  return mask;
}

void Autopilot::SetKey(fl::KeyCode key, bool down) {
  for (int i = 0; i < 4; ++i) {
    if (kKeys[i] != key) continue;
    if (held_[i] == down) return;
    held_[i] = down;
    rt_.GetInput().QueueKey(key, down);
  }
}

void Autopilot::SetKeys(bool throttle, bool brake, Lean lean) {
  SetKey(fl::KeyCode::UpArrow, throttle);
  SetKey(fl::KeyCode::DownArrow, brake);
  // Never both leans at once: the horizontal axis would read zero.
  SetKey(lean == Lean::Back ? fl::KeyCode::RightArrow : fl::KeyCode::LeftArrow, false);
  SetKey(fl::KeyCode::LeftArrow, lean == Lean::Back);
  SetKey(fl::KeyCode::RightArrow, lean == Lean::Forward);
}

void Autopilot::ReleaseAll() {
  for (fl::KeyCode k : kKeys) SetKey(k, false);
  decided_.clear();
  pressedLean_ = Lean::None;
}

void Autopilot::Press(const Keys& decided) {
  if (!Novice()) {
    SetKeys(decided.throttle, decided.brake, decided.lean);
    return;
  }
  // What it decided a reaction time ago reaches its fingers now; until the first decision
  // gets there, the keys stay as they are.
  decided_.push_back(decided);
  const double due = decided.at - NoviceLimits::kReaction + 1e-6;
  bool any = false;
  Keys now;
  while (!decided_.empty() && decided_.front().at <= due) {
    now = decided_.front();
    decided_.pop_front();
    any = true;
  }
  if (!any) return;
  if (now.lean != pressedLean_ && decided.at - leanSince_ >= NoviceLimits::kLeanHold - 1e-6) {
    pressedLean_ = now.lean;
    leanSince_ = decided.at;
  }
  SetKeys(now.throttle, now.brake, pressedLean_);
}

const AutopilotHint* Autopilot::HintAt(float x) const {
  for (AutopilotHint* h : hints_.Get(rt_))
    if (h->Covers(x)) return h;
  return nullptr;
}

void Autopilot::Conclude(bool finished, const std::string& reason, const fl::Vector3& where) {
  if (outcome_.done) return;
  outcome_.done = true;
  outcome_.finished = finished;
  outcome_.reason = reason;
  if (!finished) outcome_.stuckAt = where;
  outcome_.score = Motorcycle_Controller::score;
  ReleaseAll();
  shots_.Take(rt_, finished ? "finish" : "end");
  if (onDone) onDone(*this);
  if (options_.quitWhenDone) rt_.Quit();
}

void Autopilot::CountFlips() {
  int score = Motorcycle_Controller::score;
  int delta = score - lastScore_;
  lastScore_ = score;
  if (delta <= 0) return;
  // A back flip scores 100 and a front flip 150; one frame scores one flip in practice.
  int front = delta % 100 == 0 ? 0 : 1;
  int back = (delta - front * 150) / 100;
  if (back < 0) back = 0;
  outcome_.backFlips += back;
  outcome_.frontFlips += front;
  outcome_.flips += back + front;
}

void Autopilot::BeginFrame(fl::Runtime& rt) {
  if (outcome_.done) return;
  const double now = rt.Time();
  if (tapped_ != fl::KeyCode::None) {
    rt.GetInput().QueueKey(tapped_, false);
    tapped_ = fl::KeyCode::None;
  }

  Motorcycle_Controller* bike = rt.FindObjectOfType<Motorcycle_Controller>();
  if (!bike || !bike->body) {
    if (noBikeSince_ < 0) noBikeSince_ = now;
    if (now - noBikeSince_ > kNoBikeLimit && !seenBike_) Conclude(false, "no bike in the scene", {});
    if (now - noBikeSince_ > kNoBikeLimit && seenBike_)
      Conclude(false, "the bike did not come back", outcome_.stuckAt);
    return;
  }
  noBikeSince_ = -1;
  const fl::Vector3 pos = bike->body->GetTransform().Position();
  lastSeenAt_ = pos;
  if (!seenBike_) {
    seenBike_ = true;
    startTime_ = now;
  }
  // The camera follows the bike from its first frame on; a moment later the shot shows the bike
  // where the camera keeps it while riding.
  if (!startShot_ && now - startTime_ >= kStartShotDelay) {
    startShot_ = true;
    shots_.Take(rt_, "start");
  }
  if (&bike->Object() != bikeObject_.Get()) {
    // A new bike (the first one, a respawn at a checkpoint or a restart): start watching afresh.
    bikeObject_ = &bike->Object();
    crashTime_ = -1;
    bikeRode_ = false;
    respawnPressedAt_ = -1;
    lastAngle_ = WrapDeg(bike->ChassisAngle());
    unwrapped_ = lastAngle_;
    airSince_ = -1;
    flipCommitted_ = false;
    progressX_ = pos.x;
    progressTime_ = now;
    lastScore_ = Motorcycle_Controller::score;
    // The keys went up at the crash; what the novice saw of the last bike is forgotten.
    decided_.clear();
    leanSince_ = -1e9;
  }
  outcome_.gameTime = now - startTime_;
  outcome_.bestX = std::max(outcome_.bestX, pos.x);

  // A new bike's start step has not run yet while the old one's crash flags still stand.
  const bool crashFlags = Motorcycle_Controller::crash || Motorcycle_Controller::crashed;
  if (!crashFlags && Motorcycle_Controller::isControllable) bikeRode_ = true;
  if (!bikeRode_) return;
  if (firstRideAt_ < 0) firstRideAt_ = now;

  if (Motorcycle_Controller::isControllable) CountFlips();
  if (BodyTrigger::finish && !crashFlags) {
    Conclude(true, "", pos);
    return;
  }
  if (crashFlags) {
    AfterCrash(*bike);
    return;
  }
  if (outcome_.gameTime > options_.timeLimit) {
    Conclude(false, "out of time", pos);
    return;
  }
  if (pos.x > progressX_ + 1.0f) {
    progressX_ = pos.x;
    progressTime_ = now;
  } else if (now - progressTime_ > options_.stuckSeconds) {
    char why[64];
    std::snprintf(why, sizeof why, "no headway for %.0f s", options_.stuckSeconds);
    Conclude(false, why, pos);
    return;
  }
  // A late start: the first bike stands, keys up, for a moment before it rides off.
  if (now - firstRideAt_ < options_.startDelay) {
    ReleaseAll();
    return;
  }
  Ride(*bike);
}

void Autopilot::AfterCrash(Motorcycle_Controller& bike) {
  const double now = rt_.Time();
  const fl::Vector3 pos = bike.body->GetTransform().Position();
  if (crashTime_ < 0) {
    crashTime_ = now;
    ++outcome_.crashes;
    outcome_.stuckAt = pos;
    ReleaseAll();
    if (options_.trace)
      std::fprintf(stderr, "autopilot: crash %d at x=%.1f y=%.1f t=%.2f\n", outcome_.crashes, pos.x, pos.y,
                   now - startTime_);
    shots_.Take(rt_, "crash");
    if (outcome_.crashes >= options_.maxCrashes) {
      char why[96];
      std::snprintf(why, sizeof why, "crashed %d times, last at x=%.1f", outcome_.crashes, pos.x);
      Conclude(false, why, pos);
    }
    return;
  }
  if (outcome_.gameTime > options_.timeLimit) {
    Conclude(false, "out of time", outcome_.stuckAt);
    return;
  }
  // Back to the last checkpoint when there is one, else a restart; a key that does nothing is
  // tried again a little later.
  if (now - crashTime_ > kRespawnDelay && (respawnPressedAt_ < 0 || now - respawnPressedAt_ > 2)) {
    fl::KeyCode key = Checkpoint::lastPoint ? fl::KeyCode::C : fl::KeyCode::R;
    rt_.GetInput().QueueKey(key, true);
    tapped_ = key;
    respawnPressedAt_ = now;
  }
}

Autopilot::Sight Autopilot::Look(Motorcycle_Controller& bike) const {
  Sight s;
  auto* physics = rt_.Module<fl::PhysicsWorld>();
  fl::RigidBody* chassis = bike.body.Get();
  if (!physics || !chassis) return s;
  const int mask = RayMask();
  const fl::Vector3 down{0, -1, 0};

  fl::RaycastHit rear, front;
  bool hasRear = bike.rearWheel && physics->RaycastAsStepped(bike.rearWheel->Position(), down, 4, rear, mask);
  bool hasFront =
      bike.frontWheel && physics->RaycastAsStepped(bike.frontWheel->Position(), down, 4, front, mask);
  float gapRear = hasRear ? rear.distance - kWheelRadius : 1e9f;
  float gapFront = hasFront ? front.distance - kWheelRadius : 1e9f;
  constexpr float kTouch = 0.2f;
  s.contact = gapRear < kTouch || gapFront < kTouch || bike.OnGround();
  if (gapRear < 0.5f && gapFront < 0.5f) {
    s.slope = std::atan2(front.point.y - rear.point.y, front.point.x - rear.point.x) * kRadToDeg;
  } else if (gapRear < kTouch) {
    s.slope = SlopeOf(rear.normal);
  } else if (gapFront < kTouch) {
    s.slope = SlopeOf(front.normal);
  }
  s.slopeThen = s.slope;
  // The novice's keys act a reaction time from now: it reads the ground the wheels will be on
  // by then (within its sight), so it closes the throttle before a crest, not after.
  const float ahead =
      Novice() ? std::clamp(chassis->VelocityAsStepped().x * static_cast<float>(NoviceLimits::kReaction),
                            0.0f, NoviceLimits::kSight)
               : 0.0f;
  if (ahead > 0.05f && hasRear && hasFront) {
    const fl::Vector3 lift{ahead, 2, 0};
    fl::RaycastHit a, b;
    if (physics->RaycastAsStepped(bike.rearWheel->Position() + lift, down, 6, a, mask) &&
        physics->RaycastAsStepped(bike.frontWheel->Position() + lift, down, 6, b, mask) &&
        b.point.x > a.point.x + 0.3f)
      s.slopeThen = std::atan2(b.point.y - a.point.y, b.point.x - a.point.x) * kRadToDeg;
  }
  // The landing is only read in the air (and by the trace lines). On the ground the path mostly
  // starts inside the course, where every ray is left out, so tracing it there cost up to 125
  // ray casts a frame for nothing: about a third of a ride's frame.
  if (s.contact && !options_.trace) return s;

  // Where the chassis's ballistic path meets the course.
  fl::Vector3 p = chassis->GetTransform().Position() - fl::Vector3{0, kChassisHeight, 0};
  fl::Vector3 v = chassis->VelocityAsStepped();
  const fl::Vector3 g = physics->Gravity();
  constexpr float kStep = 0.04f;
  for (float t = 0; t < 5.0f; t += kStep) {
    fl::Vector3 next = p + v * kStep + g * (0.5f * kStep * kStep);
    fl::Vector3 d = next - p;
    float len = d.Magnitude();
    fl::RaycastHit hit;
    if (len > 1e-5f && physics->RaycastAsStepped(p, d / len, len, hit, mask)) {
      // Beyond what the driver can see, the landing is unknown.
      if (Novice() && hit.point.x - chassis->GetTransform().Position().x > NoviceLimits::kSight) break;
      s.landingKnown = true;
      s.landingTime = t + kStep * hit.distance / len;
      s.landingSlope = SlopeOf(hit.normal);
      s.landingPoint = hit.point;
      break;
    }
    p = next;
    v += g * kStep;
  }
  return s;
}

bool Autopilot::MoverAhead(Motorcycle_Controller& bike, float speed, float maxSpeed) const {
  // Plays forward, for a few seconds, the bike riding on at full throttle and every moving
  // obstacle ahead following its path; the way is blocked when they would meet around the
  // rider. A player learns the obstacles' rhythm by watching; this reads it off their paths.
  const fl::Vector3 pos = bike.body->GetTransform().Position();
  const float groundY = pos.y - 0.6f;
  const float look = Novice() ? NoviceLimits::kSight : 30.0f;  // metres ahead worth a look
  constexpr float kRiderTop = 2.3f;  // above the ground, with a margin over the helmet
  constexpr float kAccel = 3.5f;     // metres per second squared at full throttle, low speed
  constexpr float kHorizon = 3.0f;
  const float cap = std::min(maxSpeed, 18.0f);
  for (SplineAnimator* mover : movers_.Get(rt_)) {
    const fl::Spline* spline = mover->spline.Get();
    if (!spline || mover->paused) continue;
    const fl::Vector3 now = mover->GetTransform().Position();
    if (now.x < pos.x - 6 || now.x > pos.x + look) continue;
    fl::Vector3 half{0.5f, 0.5f, 0.5f};
    if (auto* box = mover->Object().GetComponent<fl::BoxCollider>()) half = box->size * 0.5f;
    float x = pos.x, v = std::max(speed, 0.0f);
    for (float t = 0; t < kHorizon; t += 0.05f) {
      float p = SplineAnimator::WrapValue(mover->passedTime + mover->speed * t + mover->offSet, 0, 1,
                                          mover->wrapMode);
      fl::Vector3 m = spline->GetPositionOnSpline(p);
      bool overX = m.x + half.x > x - 1.2f && m.x - half.x < x + 1.4f;
      bool overY = m.y - half.y < groundY + kRiderTop && m.y + half.y > groundY + 0.3f;
      if (overX && overY) return true;
      v = std::min(cap, v + kAccel * 0.05f);
      x += v * 0.05f;
    }
  }
  return false;
}

void Autopilot::Ride(Motorcycle_Controller& bike) {
  const double now = rt_.Time();
  fl::RigidBody* chassis = bike.body.Get();
  const fl::Vector3 pos = chassis->GetTransform().Position();
  const Sight s = Look(bike);

  const float angle = WrapDeg(bike.ChassisAngle());
  unwrapped_ += WrapDeg(angle - lastAngle_);
  lastAngle_ = angle;
  const float omega = chassis->AngularVelocityAsStepped().z * kRadToDeg;
  const float omegaMax =
      chassis->maxAngularVelocity > 0 ? chassis->maxAngularVelocity * kRadToDeg : kOmegaMaxDefault;
  const float speed = chassis->VelocityAsStepped().x;
  // The novice's keys go down a reaction time after it looks, so it judges where the chassis
  // will be turned by then, as a player learns to.
  const float lead = Novice() ? static_cast<float>(NoviceLimits::kReaction) : 0.0f;

  const AutopilotHint* hint = HintAt(pos.x);
  float maxSpeed = hint && hint->maxSpeed > 0 ? hint->maxSpeed : 1e9f;
  if (Novice()) {
    // A novice slows for what it sees coming, with a margin.
    if (const AutopilotHint* next = HintAt(pos.x + NoviceLimits::kSight); next && next->maxSpeed > 0)
      maxSpeed = std::min(maxSpeed, next->maxSpeed);
    if (maxSpeed < 1e8f) maxSpeed *= NoviceLimits::kSpeedMargin;
  }
  // The speed a stretch asks for is braked down to; the novice's own top speed only closes the
  // throttle.
  const float brakeAbove = maxSpeed;
  if (Novice()) maxSpeed = std::min(maxSpeed, NoviceLimits::kTopSpeed * NoviceLimits::kSpeedMargin);
  const float minSpeed = hint ? hint->minSpeed : 0;

  bool throttle = speed < maxSpeed;
  bool brake = false;
  // A moving obstacle in the way (or about to come down into it): stop short and wait, as a
  // player would, until it has moved clear.
  const bool blocked = s.contact && MoverAhead(bike, speed, maxSpeed);
  Lean lean = Lean::None;
  float target = 0;

  if (s.contact) {
    airSince_ = -1;
    flipCommitted_ = false;
    // Keep the chassis on the slope, a little nose-up; the angular speed term stops the strong
    // ground torque before it overshoots into a loop.
    const float rel = WrapDeg(angle - s.slope);
    target = s.slope + 2;
    const float relThen = WrapDeg(angle + omega * lead - s.slopeThen);
    const float u = -(relThen - 2) - 0.12f * omega;
    if (!Novice()) {
      if (u > 5) lean = Lean::Back;
      if (u < -5) lean = Lean::Forward;
    } else if (relThen < -NoviceLimits::kNoseDown) {
      // The novice only leans back when the nose dips under the ground ahead (off a lip, into
      // a dip); a wheelie it answers with the throttle and the brake.
      lean = Lean::Back;
    }
    if (brakeAbove < 1e8f && speed > brakeAbove + 1.5f && speed > minSpeed) brake = true;
    // A wheelie that grows: let the nose come down. (A bike standing nose-up on an edge is no
    // wheelie; the novice rides on from there.)
    if (!Novice() && rel > 25) throttle = false;
    if (Novice() && relThen > NoviceLimits::kWheelie && (speed > 2 || omega > 10)) throttle = false;
    if (Novice() && relThen > NoviceLimits::kWheelieBrake && speed > 1) brake = true;
    // Stalled against an edge with the throttle open: pop the front wheel up onto it.
    if (throttle && !blocked && speed < 0.5f) {
      if (stallSince_ < 0) stallSince_ = now;
    } else if (now - stallSince_ > 1.4 || speed > 2) {
      stallSince_ = -1;
    }
    if (stallSince_ >= 0 && now - stallSince_ > 1.0 && now - stallSince_ < 1.35 && rel < 20)
      lean = Lean::Back;
    if (blocked) {
      throttle = false;
      brake = speed > 0.5f;
    }
    if (brake) throttle = false;
  } else {
    if (airSince_ < 0) airSince_ = now;
    const float landing = s.landingKnown ? fl::Clamp(s.landingSlope, -45.0f, 45.0f) : 0;
    const float base = landing + 4;  // rear wheel first
    const float k = std::round((unwrapped_ - base) / 360);
    const float nearest = base + 360 * k;
    // The novice keeps the bike level in the air: it never asks for a flip.
    const std::string want = Novice() ? std::string("none") : hint ? hint->flip : std::string();
    if (flipCommitted_) {
      // Follow the landing slope as the prediction sharpens, keeping the turn count.
      flipTarget_ = base + 360 * std::round((flipTarget_ - base) / 360);
      float remaining = flipTarget_ - unwrapped_;
      float need = RotationTime(remaining, omega, kAirAlpha, omegaMax);
      if (s.landingKnown && std::fabs(remaining) > 200 && need > s.landingTime + 0.3f) flipCommitted_ = false;
    }
    if (!flipCommitted_ && s.landingKnown && want != "none") {
      const float back = base + 360 * std::ceil((unwrapped_ + 180 - base) / 360);
      const float front = base + 360 * std::floor((unwrapped_ - 180 - base) / 360);
      const float margin = want.empty() ? 0.45f : 0.15f;
      if (want != "front" &&
          RotationTime(back - unwrapped_, omega, kAirAlpha, omegaMax) + margin < s.landingTime) {
        flipTarget_ = back;
        flipCommitted_ = true;
      } else if (want == "front" &&
                 RotationTime(front - unwrapped_, omega, kAirAlpha, omegaMax) + margin < s.landingTime) {
        flipTarget_ = front;
        flipCommitted_ = true;
      }
    }
    target = flipCommitted_ ? flipTarget_ : nearest;
    // Time-optimal turning: push toward the target until the counter-push just stops it there.
    const float error = target - (unwrapped_ + omega * lead);
    const float stop = omega * std::fabs(omega) / (2 * kAirAlpha);
    const float sw = error - stop;
    if (sw > 3) lean = Lean::Back;
    if (sw < -3) lean = Lean::Forward;
  }
  Press({now, throttle, brake, lean});

  if (options_.trace)
    std::fprintf(
        stderr,
        "t=%6.2f x=%7.2f y=%6.2f v=%5.1f ang=%7.1f om=%6.0f %s slope=%5.1f land=%s%.2fs@%5.1f tgt=%7.1f%s "
        "keys=%c%c%c%c\n",
        now - startTime_, pos.x, pos.y, speed, unwrapped_, omega, s.contact ? "GND" : "AIR", s.slope,
        s.landingKnown ? "" : "?", s.landingTime, s.landingSlope, target, flipCommitted_ ? " FLIP" : "",
        throttle ? 'U' : '-', brake ? 'D' : '-', lean == Lean::Back ? 'L' : '-',
        lean == Lean::Forward ? 'R' : '-');
}

std::string Autopilot::ReportLine() const {
  char buf[256];
  std::snprintf(buf, sizeof buf, "autopilot: level %d %s, time %.1f s, flips %d, crashes %d", options_.level,
                outcome_.finished ? "finished" : "not finished", outcome_.gameTime, outcome_.flips,
                outcome_.crashes);
  std::string line = buf;
  if (!outcome_.finished) {
    std::snprintf(buf, sizeof buf, ", stuck at x=%.1f y=%.1f: %s", outcome_.stuckAt.x, outcome_.stuckAt.y,
                  outcome_.reason.empty() ? "still riding" : outcome_.reason.c_str());
    line += buf;
  }
  return line;
}

fl::Json Autopilot::OutcomeJson() const {
  return {{"level", options_.level},
          {"done", outcome_.done},
          {"finished", outcome_.finished},
          {"gameTime", outcome_.gameTime},
          {"flips", outcome_.flips},
          {"backFlips", outcome_.backFlips},
          {"frontFlips", outcome_.frontFlips},
          {"crashes", outcome_.crashes},
          {"score", outcome_.score},
          {"bestX", outcome_.bestX},
          {"stuckAt", {outcome_.stuckAt.x, outcome_.stuckAt.y}},
          {"reason", outcome_.done ? outcome_.reason : std::string("still riding")},
          {"report", ReportLine()}};
}
