/*
 * Builds a projection from a camera's pose and lens, and turns screen points back into world rays.
 * Make bounds its inputs so that ScreenRay never divides by a zero focal length.
 */
#include "platform/render/CameraProjection.h"

namespace fl {

CameraProjection CameraProjection::Make(const Vector3& position, const Quaternion& rotation,
                                        float fieldOfViewDeg, float nearClip, float farClip, int width,
                                        int height) {
  CameraProjection p;
  p.eye = position;
  p.right = rotation * Vector3::Right();
  p.up = rotation * Vector3::Up();
  p.forward = rotation * Vector3::Forward();
  p.width = width > 0 ? width : 1;
  p.height = height > 0 ? height : 1;
  float fov = Clamp(fieldOfViewDeg, 1.0f, 179.0f);
  // With 60 degrees and a height of 600, this is 300 / tan(30 degrees), about 520 pixels.
  p.focalPixels = (p.height * 0.5f) / std::tan(fov * 0.5f * kDegToRad);
  p.nearClip = nearClip > 1e-4f ? nearClip : 1e-4f;
  p.farClip = farClip > p.nearClip ? farClip : p.nearClip + 1;
  return p;
}

Ray CameraProjection::ScreenRay(Vector2 screen) const {
  float dx = (screen.x - width * 0.5f) / focalPixels;
  float dy = (screen.y - height * 0.5f) / focalPixels;
  Vector3 d = right * dx + up * dy + forward;  // reaches depth 1
  Ray r;
  // d must not be normalized yet: its forward part is 1, which puts the origin exactly on the near
  // plane.
  r.origin = eye + d * nearClip;
  r.direction = d.Normalized();
  return r;
}

}  // namespace fl
