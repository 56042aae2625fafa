#include "course/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "course/BodyTrigger.h"
#include "course/CameraFollow2D.h"
#include "course/CourseRider.h"
#include "course/FrameFit.h"
#include "course/LandingPredictor.h"
#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"

void CameraFraming::Describe(fl::ClassBuilder<CameraFraming>& c) {
  c.Field("smoothTime", &CameraFraming::smoothTime)
      .Field("lookAheadSeconds", &CameraFraming::lookAheadSeconds)
      .Field("maxLookAhead", &CameraFraming::maxLookAhead)
      .Field("speedForZoom", &CameraFraming::speedForZoom)
      .Field("zoomPerSpeed", &CameraFraming::zoomPerSpeed)
      .Field("maxSpeedZoom", &CameraFraming::maxSpeedZoom)
      .Field("maxZoom", &CameraFraming::maxZoom)
      .Field("margin", &CameraFraming::margin)
      .Field("hardMargin", &CameraFraming::hardMargin)
      .Field("riderRadius", &CameraFraming::riderRadius)
      .Field("previewSeconds", &CameraFraming::previewSeconds)
      .Field("referenceAspect", &CameraFraming::referenceAspect)
      .Field("endedGroundLow", &CameraFraming::endedGroundLow)
      .Field("endedGroundHigh", &CameraFraming::endedGroundHigh)
      .Field("endedGroundTop", &CameraFraming::endedGroundTop);
}

namespace {
// How far below the rider the ground still counts for the zoom, and how far the path is traced.
constexpr float kGroundReach = 40;
constexpr float kPathStep = 0.04f;
constexpr float kPathHorizon = 4;
// The widest the view ever gets, over the narrow-screen widening, whatever must be shown.
constexpr float kWidestScale = 8;
// A preview counts from this much flight on (shorter hops stay near the rider anyway), and is
// read only by a rider this close above the ground and this fast.
constexpr float kPreviewFlight = 0.6f;
constexpr float kPreviewHeight = 1.5f;
constexpr float kPreviewSpeed = 4;
constexpr float kPreviewLift = 0.2f;  // the path starts just above the course, where the wheels leave it
constexpr int kPreviewSamples = 5;
// After the run the ground line eases toward the middle of the screen across (so past the end
// of the course its last stretch comes back into the picture): within this share of the middle.
constexpr float kEndedGroundSpread = 0.15f;
}  // namespace

void CameraFraming::PreviewTakeOffs(FrameFit& want, const LandingPredictor& course, const fl::Vector3& p,
                                    const fl::Vector3& v, float heightAboveGround) const {
  const float speed = v.Magnitude();
  if (speed < kPreviewSpeed || std::fabs(v.x) < 1 || heightAboveGround > kPreviewHeight ||
      previewSeconds <= 0)
    return;
  const float dir = v.x > 0 ? 1.0f : -1.0f;
  for (int i = 1; i <= kPreviewSamples; ++i) {
    // The course a little ahead, read from above, and its slope there: the wheels would leave
    // it along that slope at the rider's speed. A path that soon meets the course again is only
    // a bump; a kicker's lip sends it far.
    const float x = p.x + v.x * previewSeconds * static_cast<float>(i) / kPreviewSamples;
    fl::Vector3 at, behind;
    if (!course.GroundBelow({x, p.y + 6, p.z}, 30, at)) continue;
    if (!course.GroundBelow({x - 0.4f * dir, p.y + 6, p.z}, 30, behind)) continue;
    const fl::Vector3 along = (at - behind) * dir;
    if (along.SqrMagnitude() < 1e-6f) continue;
    const Landing l = course.Predict(at + fl::Vector3{0, kPreviewLift, 0}, along.Normalized() * speed);
    if (l.found && l.time > kPreviewFlight) want.Keep(l.point, margin);
  }
}

float CameraFraming::NarrowScreenScale(int width, int height) const {
  if (width <= 0 || height <= 0 || !(referenceAspect > 0)) return 1;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  return std::max(1.0f, referenceAspect / aspect);
}

fl::Transform* CameraFraming::Target() const {
  // The 2D follower says whom the camera follows (the chassis, or the rider's hand after a crash).
  auto* follower = Object().GetComponent<CameraFollow2D>();
  return follower && follower->IsActiveAndEnabled() ? follower->target.Get() : nullptr;
}

fl::Vector3 CameraFraming::TargetVelocity(const fl::Transform& target, float dt) {
  const fl::Vector3 p = target.Position();
  fl::Vector3 v;
  if (auto* body = target.Object().GetComponent<fl::RigidBody>()) {
    v = body->VelocityAsStepped();  // reading it must not change the ride
  } else if (haveLastTarget_ && dt > 0) {
    v = (p - lastTarget_) / dt;
  }
  lastTarget_ = p;
  haveLastTarget_ = true;
  return v;
}

void CameraFraming::KeepRider(FrameFit& fit, const fl::Vector3& p, float edge) const {
  for (float dx : {-riderRadius, riderRadius})
    for (float dy : {-riderRadius, riderRadius}) fit.Keep(p + fl::Vector3{dx, dy, 0}, edge);
}

bool CameraFraming::GroundLine(const fl::Camera& cam, const LandingPredictor& course, const fl::Vector3& p,
                               fl::Vector3& line) const {
  // The ground under the middle of the view, else under the rider, else the last ground seen
  // under him (he has gone off the end of the course). Read from high above, so a rider who
  // has dropped below the course still finds its surface.
  const fl::Ray centre = cam.Projection().ScreenRay({cam.PixelWidth() * 0.5f, cam.PixelHeight() * 0.5f});
  float cx = p.x;
  if (std::fabs(centre.direction.z) > 1e-4f)
    cx = centre.origin.x + centre.direction.x * ((p.z - centre.origin.z) / centre.direction.z);
  const float from = std::max(p.y, haveGround_ ? lastGround_.y : p.y) + 50;
  if (course.GroundBelow({cx, from, p.z}, 200, line) || course.GroundBelow({p.x, from, p.z}, 200, line))
    return true;
  line = lastGround_;
  return haveGround_;
}

void CameraFraming::LateUpdate() {
  fl::Camera* cam = Object().GetComponent<fl::Camera>();
  if (!cam) return;
  Apply(*cam, Rt().DeltaTime());
}

void CameraFraming::Apply(fl::Camera& cam, float dt) {
  const int w = cam.PixelWidth(), h = cam.PixelHeight();
  const float narrow = NarrowScreenScale(w, h);
  const float widest = narrow * std::max(1.0f, maxZoom);
  fl::Transform* target = Target();
  const fl::Transform& pose = cam.GetTransform();
  const fl::CameraProjection base = fl::CameraProjection::Make(
      pose.Position(), pose.Rotation(), cam.fieldOfView, cam.nearClip, cam.farClip, w, h);

  float scaleGoal = narrow, xGoal = 0, yGoal = 0;
  FrameFit want(base), must(base);
  bool ended = false;
  fl::Vector3 groundLine;
  bool haveGroundLine = false;
  if (target) {
    const fl::Vector3 p = target->Position();
    const fl::Vector3 v = TargetVelocity(*target, dt);
    const LandingPredictor course(Rt(), kPathStep, kPathHorizon);
    ended = CourseRider::crash || CourseRider::crashed || BodyTrigger::finish;

    fl::Vector3 ground;
    const bool groundBelow = course.GroundBelow(p, kGroundReach, ground);
    if (groundBelow) {
      lastGround_ = ground;
      haveGround_ = true;
    }
    if (!ended) {
      // The rider with room around him, the ground under him (the higher he is, the wider the
      // view) and where his path comes down.
      KeepRider(want, p, margin);
      KeepRider(must, p, hardMargin);
      if (groundBelow) want.Keep(ground, margin);
      const Landing landing = course.Predict(p, v);
      if (landing.found) {
        want.Keep(landing.point, margin);
        must.Keep(landing.point, hardMargin);
      }
      if (groundBelow) PreviewTakeOffs(want, course, p, v, p.y - ground.y);
    } else {
      haveGroundLine = GroundLine(cam, course, p, groundLine);
      // The rider stays in the picture as long as he is not below the ground line.
      if (!haveGroundLine || p.y > groundLine.y - 0.5f) KeepRider(want, p, margin);
      if (haveGroundLine)
        want.Keep(groundLine, 0.5f - kEndedGroundSpread, endedGroundLow, 0.5f + kEndedGroundSpread,
                  endedGroundHigh);
    }

    const float speed = v.Magnitude();
    const float speedZoom =
        fl::Clamp(1 + zoomPerSpeed * (speed - speedForZoom), 1.0f, std::max(1.0f, maxSpeedZoom));
    scaleGoal = fl::Clamp(want.Scale(narrow * speedZoom), narrow, widest);
    // Lead the rider: his velocity, across the view and (half as much) up and down it.
    const fl::Vector3 at = want.View(p);
    const fl::Vector3 lead = v * lookAheadSeconds;
    const float reachX = maxLookAhead * want.HalfTan(0) * scaleGoal * std::max(at.z, 1.0f);
    const float reachY = maxLookAhead * want.HalfTan(1) * scaleGoal * std::max(at.z, 1.0f);
    const float leadX = ended ? 0 : fl::Clamp(fl::Vector3::Dot(lead, base.right), -reachX, reachX);
    const float leadY = ended ? 0 : fl::Clamp(0.5f * fl::Vector3::Dot(lead, base.up), -reachY, reachY);
    xGoal = want.ShiftX(scaleGoal).Nearest(leadX);
    yGoal = want.ShiftY(scaleGoal).Nearest(leadY);
  } else {
    haveLastTarget_ = false;
  }

  if (!started_) {
    started_ = true;
    logScale_.Reset(std::log(scaleGoal));
    shiftX_.Reset(xGoal);
    shiftY_.Reset(yGoal);
  } else {
    logScale_.Follow(std::log(scaleGoal), smoothTime, dt);
    shiftX_.Follow(xGoal, smoothTime, dt);
    shiftY_.Follow(yGoal, smoothTime, dt);
  }
  logScale_.Limit(std::log(narrow), std::log(narrow * kWidestScale));

  // What must be on the screen now, whatever the springs have reached.
  if (!must.Empty()) {
    logScale_.Limit(std::log(std::min(must.Scale(narrow), narrow * kWidestScale)),
                    std::log(narrow * kWidestScale));
    const float s = std::exp(logScale_.Value());
    const FrameFit::Range rx = must.ShiftX(s), ry = must.ShiftY(s);
    if (rx.Holds()) shiftX_.Limit(rx.lo, rx.hi);
    if (ry.Holds()) shiftY_.Limit(ry.lo, ry.hi);
  }
  if (ended && haveGroundLine) {
    // Never under the ground once the run is over: the ground line is drawn between just above
    // the bottom of the screen and endedGroundTop, and (past the end of the course) its last
    // stretch stays in the picture.
    FrameFit line(base);
    line.Keep(groundLine, margin, hardMargin, 1 - margin, endedGroundTop);
    const float s = std::exp(logScale_.Value());
    const FrameFit::Range rx = line.ShiftX(s), ry = line.ShiftY(s);
    shiftX_.Limit(rx.lo, rx.hi);
    shiftY_.Limit(ry.lo, ry.hi);
  }

  cam.viewScale = std::exp(logScale_.Value());
  cam.viewOffset = {shiftX_.Value(), shiftY_.Value()};
}
