#include "course/FrameFit.h"

#include <algorithm>
#include <limits>

namespace {
constexpr float kUnbounded = std::numeric_limits<float>::max();
}

float FrameFit::Range::Nearest(float v) const {
  if (!Holds()) return (lo + hi) * 0.5f;
  return fl::Clamp(v, lo, hi);
}

FrameFit::FrameFit(const fl::CameraProjection& view) : view_(view) {
  halfTan_[0] = view.width * 0.5f / view.focalPixels;
  halfTan_[1] = view.height * 0.5f / view.focalPixels;
}

void FrameFit::Keep(const fl::Vector3& world, float left, float bottom, float right, float top) {
  Point p;
  p.view = view_.ToView(world);
  if (p.view.z < view_.nearClip) return;
  p.lo[0] = 2 * left - 1;
  p.hi[0] = 2 * right - 1;
  p.lo[1] = 2 * bottom - 1;
  p.hi[1] = 2 * top - 1;
  points_.push_back(p);
}

float FrameFit::Scale(float atLeast) const {
  // At widening s a point is drawn at u = (v - shift) / (z * T * s), and must have lo <= u <= hi.
  // A shift that suits both points i and j exists when v_i - v_j <= T * s * (hi_i z_i - lo_j z_j).
  float s = atLeast;
  for (int axis = 0; axis < 2; ++axis) {
    for (const Point& a : points_) {
      for (const Point& b : points_) {
        const float va = axis == 0 ? a.view.x : a.view.y;
        const float vb = axis == 0 ? b.view.x : b.view.y;
        const float room = (a.hi[axis] * a.view.z - b.lo[axis] * b.view.z) * halfTan_[axis];
        if (va - vb <= 0 || room <= 0) continue;  // any widening will do, or none can
        s = std::max(s, (va - vb) / room);
      }
    }
  }
  return s;
}

FrameFit::Range FrameFit::Shift(int axis, float scale) const {
  Range r{-kUnbounded, kUnbounded};
  const float t = halfTan_[axis] * scale;
  for (const Point& p : points_) {
    const float v = axis == 0 ? p.view.x : p.view.y;
    r.lo = std::max(r.lo, v - p.hi[axis] * t * p.view.z);
    r.hi = std::min(r.hi, v - p.lo[axis] * t * p.view.z);
  }
  return r;
}
