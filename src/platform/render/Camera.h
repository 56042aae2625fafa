#pragma once
// A camera that draws the world in perspective. The main camera is the active one tagged
// "MainCamera", else the first active camera.

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/core/Ray.h"
#include "platform/render/CameraProjection.h"

namespace fl {

class Camera final : public Component {
  FL_COMPONENT(Camera)

 public:
  static void Describe(ClassBuilder<Camera>& c);

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.45f, 0.68f, 0.90f, 1};

  // Null when the scene has no active camera.
  static Camera* Main(const Runtime& rt);

  // The projection onto the current screen.
  CameraProjection Projection() const;
  int PixelWidth() const;
  int PixelHeight() const;
  // Screen pixels from the lower-left corner; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }
};

}  // namespace fl
