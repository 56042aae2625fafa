#include "riding/LandingViewCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "course/BodyTrigger.h"
#include "course/LandingPredictor.h"
#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "riding/Autopilot.h"
#include "riding/Motorcycle_Controller.h"

namespace {
// A wheel this close above something solid still counts as on it.
constexpr float kTouch = 0.2f;
// Finer than the camera's own look-ahead, and longer: the check must not share its blind spots.
constexpr float kPathStep = 0.02f;
constexpr float kPathHorizon = 8.0f;
constexpr double kEndedShotDelay = 3.8;
constexpr double kSettleSeconds = 0.1;

float WheelRadius(const fl::RigidBody& wheel) {
  if (auto* s = wheel.Object().GetComponent<fl::SphereCollider>()) return s->radius;
  return 0.34f;
}
}  // namespace

LandingViewCheck::LandingViewCheck(fl::Runtime& rt, LandingViewCheckOptions options)
    : rt_(rt), options_(std::move(options)), shots_(options_.shotsDir, options_.level, "view") {}

LandingViewCheck::~LandingViewCheck() {
  if (onEnd) onEnd(*this);
}

LandingViewCheck& AddLandingViewCheck(fl::Runtime& rt, LandingViewCheckOptions options) {
  auto* c = rt.AddModule(std::make_unique<LandingViewCheck>(rt, std::move(options)));
  rt.AddStateProvider("LandingViewCheck", [c] { return c->FiguresJson(); });
  return *c;
}

bool LandingViewCheck::Airborne(Motorcycle_Controller& bike) const {
  if (bike.OnGround()) return false;
  LandingPredictor course(rt_);
  for (fl::RigidBody* wheel : {bike.frontWheel.Get(), bike.rearWheel.Get()}) {
    if (!wheel) return false;
    fl::Vector3 ground;
    const fl::Vector3 at = wheel->Position();
    if (course.GroundBelow(at, WheelRadius(*wheel) + kTouch, ground)) return false;
  }
  return true;
}

void LandingViewCheck::Render(fl::Runtime& rt) {
  if (options_.quitAfterAutopilot >= 0 && quitAt_ < 0)
    if (const Autopilot* pilot = rt.Module<Autopilot>(); pilot && pilot->Done())
      quitAt_ = rt.Time() + options_.quitAfterAutopilot;
  if (quitAt_ >= 0 && rt.Time() >= quitAt_) rt.Quit();
  WatchSteps();
  Motorcycle_Controller* bike = rt.FindObjectOfType<Motorcycle_Controller>();
  const bool ended = CourseRider::crash || CourseRider::crashed || BodyTrigger::finish;
  if (bike && &bike->Object() != bikeObject_.Get()) {
    bikeObject_ = &bike->Object();
    bikeSince_ = rt.Time();
    flightSince_ = -1;
  }
  if (ended) {
    flightSince_ = -1;
    if (endedSince_ < 0) {
      endedSince_ = rt.Time();
      endedShot_ = false;
    }
    CheckEnded();
    return;
  }
  endedSince_ = -1;
  if (bike && bike->body && CourseRider::isControllable) CheckFlight(*bike);
}

void LandingViewCheck::WatchSteps() {
  // How smoothly the view moves: the largest change of its width and of its shift from one
  // frame to the next. A new bike (a respawn) moves the camera anyway, so that frame is left out.
  fl::Camera* cam = fl::Camera::Main(rt_);
  Motorcycle_Controller* bike = rt_.FindObjectOfType<Motorcycle_Controller>();
  if (!cam || !bike || &bike->Object() != bikeObject_.Get()) {
    haveLastView_ = false;
    return;
  }
  const float scale = cam->viewScale > 0 ? cam->viewScale : 1;
  figures_.widestView = std::max(figures_.widestView, scale);
  if (haveLastView_) {
    figures_.largestZoomStep = std::max(figures_.largestZoomStep, std::fabs(scale / lastScale_ - 1));
    const float dx = cam->viewOffset.x - lastOffset_.x, dy = cam->viewOffset.y - lastOffset_.y;
    figures_.largestOffsetStep = std::max(figures_.largestOffsetStep, std::sqrt(dx * dx + dy * dy));
  }
  lastScale_ = scale;
  lastOffset_ = cam->viewOffset;
  haveLastView_ = true;
}

void LandingViewCheck::CheckFlight(Motorcycle_Controller& bike) {
  // A new bike (the start, a respawn) stands on the ground; until the physics has taken it in
  // (and, after a restart, the course with it) the rays would not find that ground yet.
  if (rt_.Time() - bikeSince_ < kSettleSeconds) return;
  if (!Airborne(bike)) {
    if (flightSince_ >= 0 && rt_.Time() - flightSince_ >= 0.5) ++figures_.jumps;
    flightSince_ = -1;
    return;
  }
  const double now = rt_.Time();
  if (flightSince_ < 0) {
    flightSince_ = now;
    apexShot_ = false;
    lastVy_ = bike.body->VelocityAsStepped().y;
  }
  figures_.longestFlight = std::max(figures_.longestFlight, static_cast<float>(now - flightSince_));
  ++figures_.airborneFrames;

  const LandingPredictor course(rt_, kPathStep, kPathHorizon);
  const fl::Vector3 velocity = bike.body->VelocityAsStepped();
  const Landing landing = course.Predict(bike.body->GetTransform().Position(), velocity);
  if (!landing.found) {
    ++figures_.noLanding;
    return;
  }
  // The ground under the landing spot (the spot itself when it lies on the ground).
  fl::Vector3 spot = landing.point;
  fl::Vector3 ground;
  if (course.GroundBelow(landing.point + fl::Vector3{0, 0.05f, 0}, 1.0f, ground)) spot = ground;

  const fl::Camera* cam = fl::Camera::Main(rt_);
  if (!cam) return;
  const fl::CameraProjection view = cam->Projection();
  const fl::Vector3 s = view.WorldToScreen(spot);
  const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
  float edge = std::min({s.x / w, 1 - s.x / w, s.y / h, 1 - s.y / h});
  if (s.z < view.nearClip) edge = -1;
  figures_.closestToEdge = std::min(figures_.closestToEdge, edge);
  if (edge < 0) {
    ++figures_.outside;
    if (figures_.firstMiss.empty()) {
      char buf[160];
      std::snprintf(buf, sizeof buf,
                    "at t=%.2f the bike at x=%.1f y=%.1f lands at x=%.1f y=%.1f, drawn at %.0f,%.0f", now,
                    bike.body->GetTransform().Position().x, bike.body->GetTransform().Position().y, spot.x,
                    spot.y, s.x, s.y);
      figures_.firstMiss = buf;
    }
  }
  // A picture at the top of a long flight.
  if (!apexShot_ && lastVy_ > 0 && velocity.y <= 0 && landing.time > 0.6f) {
    apexShot_ = true;
    if (flightShots_++ < options_.maxFlightShots) shots_.Take(rt_, "midair");
  }
  lastVy_ = velocity.y;
}

void LandingViewCheck::CheckEnded() {
  fl::Camera* cam = fl::Camera::Main(rt_);
  if (!cam) return;
  ++figures_.endedFrames;
  const fl::CameraProjection view = cam->Projection();
  // The ground under the middle of the view: where the screen's middle line meets the course's
  // plane (z = 0), straight down from high above. Past the end of the course there is none
  // there, so the nearest ground across the screen counts.
  const LandingPredictor course(rt_);
  bool inPlace = false;
  for (int k = 0; k <= 20; ++k) {
    const float share = 0.5f + (k % 2 ? 1.0f : -1.0f) * 0.05f * static_cast<float>((k + 1) / 2);
    const fl::Ray r = view.ScreenRay({view.width * share, view.height * 0.5f});
    float x = r.origin.x;
    if (std::fabs(r.direction.z) > 1e-4f) x += r.direction.x * (-r.origin.z / r.direction.z);
    fl::Vector3 ground;
    if (!course.GroundBelow({x, view.eye.y + 500, 0}, 1000, ground)) continue;
    const fl::Vector3 s = view.WorldToScreen(ground);
    inPlace = s.z > view.nearClip && s.y >= 0 && s.y <= view.height * 0.5f;
    break;
  }
  if (!inPlace) ++figures_.groundOutOfPlace;
  if (!endedShot_ && rt_.Time() - endedSince_ >= kEndedShotDelay) {
    endedShot_ = true;
    if (BodyTrigger::finish || endedShots_ < 2)
      shots_.Take(rt_, BodyTrigger::finish ? "after_finish" : "after_crash");
    ++endedShots_;
  }
}

std::string LandingViewCheck::ReportLine() const {
  const LandingViewFigures& f = figures_;
  char buf[400];
  std::snprintf(
      buf, sizeof buf,
      "camera check: level %d, airborne frames %d, landing outside the view %d, no landing found %d, "
      "jumps %d, longest flight %.2f s, closest to the edge %.3f, frames after the run %d, ground "
      "out of the lower half %d, widest view %.2f, largest zoom step %.4f, largest shift step %.3f m",
      options_.level, f.airborneFrames, f.outside, f.noLanding, f.jumps, f.longestFlight, f.closestToEdge,
      f.endedFrames, f.groundOutOfPlace, f.widestView, f.largestZoomStep, f.largestOffsetStep);
  std::string line = buf;
  if (!f.firstMiss.empty()) line += "; first miss " + f.firstMiss;
  return line;
}

fl::Json LandingViewCheck::FiguresJson() const {
  const LandingViewFigures& f = figures_;
  return {{"level", options_.level},
          {"airborneFrames", f.airborneFrames},
          {"outside", f.outside},
          {"noLanding", f.noLanding},
          {"jumps", f.jumps},
          {"longestFlight", f.longestFlight},
          {"closestToEdge", f.closestToEdge},
          {"endedFrames", f.endedFrames},
          {"groundOutOfPlace", f.groundOutOfPlace},
          {"widestView", f.widestView},
          {"largestZoomStep", f.largestZoomStep},
          {"largestOffsetStep", f.largestOffsetStep},
          {"firstMiss", f.firstMiss},
          {"report", ReportLine()}};
}
