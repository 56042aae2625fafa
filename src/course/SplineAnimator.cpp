/*
 * Adds up scaled time, wraps it into 0 to 1 and places the object at that fraction of the spline,
 * turned to match. The total is kept unwrapped in passedTime, so wrapMode and offSet can change
 * without losing it.
 */
#include "course/SplineAnimator.h"

#include <cmath>

#include "platform/core/Runtime.h"

void SplineAnimator::Describe(fl::ClassBuilder<SplineAnimator>& c) {
  c.Field("spline", &SplineAnimator::spline)
      .Field("wrapMode", &SplineAnimator::wrapMode)
      .Field("speed", &SplineAnimator::speed)
      .Field("offSet", &SplineAnimator::offSet)
      .Field("passedTime", &SplineAnimator::passedTime)
      .Field("paused", &SplineAnimator::paused);
}

namespace {
// Rounding down also wraps negative time upwards: -0.25 with length 1 gives 0.75. A zero length
// returns early to avoid dividing by it.
float Repeat(float t, float length) {
  if (length == 0) return 0;
  return fl::Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Folds a doubled cycle back on itself: with length 1, 1.25 gives 0.75.
float PingPong(float t, float length) { return length - std::fabs(Repeat(t, length * 2) - length); }
}  // namespace

float SplineAnimator::WrapValue(float v, float start, float end, int wMode) {
  float length = end - start;
  switch (wMode) {
    case kDefault:
    case kLoop:
      return start + Repeat(v, length);
    case kPingPong:
      return start + PingPong(v, length);
    case kOnce:
    case kClampForever:
      return fl::Clamp(v, start, end);
    default:
      return v;
  }
}

void SplineAnimator::Update() {
  if (paused) return;
  // Skipped while paused, so the obstacle resumes from where it stopped.
  passedTime += Rt().DeltaTime() * speed;
  fl::Spline* s = spline.Get();
  if (!s) return;  // a designer who left the spline out gets an obstacle that stands still
  float p = WrapValue(passedTime + offSet, 0, 1, wrapMode);
  GetTransform().SetPositionAndRotation(s->GetPositionOnSpline(p), s->GetOrientationOnSpline(p));
}
