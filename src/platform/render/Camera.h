#pragma once
// A camera that draws the world in perspective. The main camera is the active one tagged
// "MainCamera", else the first active camera.
//
// Besides its pose the camera holds two view-only values, set each frame by whatever frames
// the shot: a shift of the eye along the camera's own right and up axes and a widening of the
// view. The drawing, the screen points and the rays through the screen use them; the transform
// (and so everything that follows or dumps the camera's pose) never shows them.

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
  // World units along the camera's right (x) and up (y) axes that the eye is shifted by.
  Vector2 viewOffset;
  // How much wider the view is than fieldOfView gives: the view's half-height at any depth is
  // multiplied by it (1 keeps fieldOfView; values that are not above zero count as 1).
  float viewScale = 1;

  // Null when the scene has no active camera.
  static Camera* Main(const Runtime& rt);

  // The vertical field of view as drawn: fieldOfView widened by viewScale, in degrees.
  float ViewFieldOfView() const;
  // The eye as drawn: the transform's position shifted by viewOffset.
  Vector3 ViewPosition() const;
  // The projection as drawn, onto the current screen or onto one of the given size.
  CameraProjection Projection() const;
  CameraProjection Projection(int width, int height) const;
  // The projection of the drawn frame: from where the camera is drawn (see
  // Transform::DrawnPosition), which may trail its position by a part of a physics step.
  CameraProjection DrawnProjection(int width, int height) const;
  int PixelWidth() const;
  int PixelHeight() const;
  // Screen pixels from the lower-left corner; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }
};

}  // namespace fl
