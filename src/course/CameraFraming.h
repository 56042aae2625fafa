#pragma once
// Frames the side-view shot on top of the camera follower. The follower keeps the camera's pose
// over the rider (see CameraFollow2D); this widens the view and shifts it, for the drawing only
// (the camera's viewScale and viewOffset; its pose stays the follower's), so that the player
// sees where he is going:
//   - the view leads the rider in the direction he travels;
//   - it widens with his speed and his height above the ground, and while he flies it keeps the
//     spot where his path meets the course on the screen, so every landing can be seen;
//   - once the run is over (the finish or a crash) the ground stays in the lower part of the
//     picture, even when the bike drops off the course;
//   - on a screen narrower than 16:9 (a phone held upright) the view is widened until it shows
//     as much to the sides as a 16:9 screen does.
// Zoom and shift ease toward what they should be as critically damped springs; only when the
// rider or his landing spot would leave the screen are they moved at once, as far as needed.

#include "course/DampedValue.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace fl {
class Camera;
}
class FrameFit;
class LandingPredictor;

class CameraFraming : public fl::Behaviour {
  FL_COMPONENT(CameraFraming)

 public:
  static void Describe(fl::ClassBuilder<CameraFraming>& c);

  float smoothTime = 0.45f;              // seconds: the pace of the springs
  float lookAheadSeconds = 0.45f;        // the view leads the rider by his velocity times this
  float maxLookAhead = 0.45f;            // ... by at most this share of the view's half-width
  float speedForZoom = 6;                // metres per second from which the view widens with speed
  float zoomPerSpeed = 0.03f;            // widening per metre per second above it
  float maxSpeedZoom = 1.45f;            // the most the speed alone widens the view
  float maxZoom = 3;                     // the most the view widens in all (over the narrow-screen widening)
  float margin = 0.12f;                  // share of the screen kept clear around what is framed
  float hardMargin = 0.04f;              // ... which the rider and his landing spot never get closer than
  float riderRadius = 1.5f;              // metres around the followed point that belong to the rider
  float previewSeconds = 0.75f;          // how far ahead the course is read for the next take-off
  float referenceAspect = 16.0f / 9.0f;  // the view shows at least as much to the sides as this
  float endedGroundLow = 0.1f;           // after the run the ground line eases into this band of the
  float endedGroundHigh = 0.4f;          // screen's height (shares from the bottom) ...
  float endedGroundTop = 0.45f;          // ... and is never drawn above this share, nor lower than
                                         // hardMargin above the bottom

  void LateUpdate() override;

  // The widening a screen of this size needs to show as much to the sides as referenceAspect.
  float NarrowScreenScale(int width, int height) const;

 private:
  fl::Transform* Target() const;
  // Keeps in view where the rider would come down if he took off from the course a moment
  // from now, so the view is wide before a kicker's lip, not after it.
  void PreviewTakeOffs(FrameFit& want, const LandingPredictor& course, const fl::Vector3& p,
                       const fl::Vector3& v, float heightAboveGround) const;
  fl::Vector3 TargetVelocity(const fl::Transform& target, float dt);
  // The rider's corners, riderRadius around the followed point, each `edge` inside the screen.
  void KeepRider(FrameFit& fit, const fl::Vector3& p, float edge) const;
  // Where the ground line is once the run is over; false when no ground was ever seen.
  bool GroundLine(const fl::Camera& cam, const LandingPredictor& course, const fl::Vector3& p,
                  fl::Vector3& line) const;
  void Apply(fl::Camera& cam, float dt);

  DampedValue logScale_, shiftX_, shiftY_;
  bool started_ = false;
  fl::Vector3 lastTarget_;
  bool haveLastTarget_ = false;
  fl::Vector3 lastGround_;  // the last ground seen under the rider
  bool haveGround_ = false;
};
