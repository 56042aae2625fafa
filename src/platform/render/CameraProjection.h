#pragma once
// Perspective projection of one camera onto a screen of a given size. Screen points are in
// pixels from the lower-left corner; view space has x to the camera's right, y up and z along
// the camera's forward direction (the depth).

#include "platform/core/Math.h"
#include "platform/core/Ray.h"

namespace fl {

struct CameraProjection {
  Vector3 eye;
  Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  float focalPixels = 1;  // pixels per unit of view x or y at depth 1
  int width = 1, height = 1;
  float nearClip = 0.3f, farClip = 1000;

  static CameraProjection Make(const Vector3& position, const Quaternion& rotation, float fieldOfViewDeg,
                               float nearClip, float farClip, int width, int height);

  Vector3 ToView(const Vector3& world) const {
    Vector3 d = world - eye;
    return {Vector3::Dot(d, right), Vector3::Dot(d, up), Vector3::Dot(d, forward)};
  }
  // x, y in screen pixels from the lower-left corner; z the view depth (unchanged). Only
  // meaningful for points in front of the camera.
  Vector3 ViewToScreen(const Vector3& v) const {
    float inv = focalPixels / v.z;
    return {width * 0.5f + v.x * inv, height * 0.5f + v.y * inv, v.z};
  }
  // As the game sees it: x, y in pixels from the lower-left corner, z the distance in front of
  // the camera in world units (negative behind it).
  Vector3 WorldToScreen(const Vector3& world) const { return ViewToScreen(ToView(world)); }
  // The ray from the near plane through a screen point.
  Ray ScreenRay(Vector2 screen) const;
};

}  // namespace fl
