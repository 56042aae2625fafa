/*
 * Picks the scene's main camera and turns its pose, field of view and clip distances into a
 * CameraProjection. Screen points and rays go through Projection(), built anew on each call from
 * the transform's current pose, while DrawnProjection starts from the drawn pose. Both apply
 * viewOffset and viewScale on the way, leaving the transform and fieldOfView untouched.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/render/Screen.h"

namespace fl {

void Camera::Describe(ClassBuilder<Camera>& c) {
  c.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::Main(const Runtime& rt) {
  for (SceneObject* o : rt.FindObjectsWithTag("MainCamera")) {
    if (!o->ActiveInHierarchy() || o->IsBeingDestroyed()) continue;
    for (Camera* c : o->GetComponents<Camera>())
      if (c->IsActiveAndEnabled()) return c;
  }
  // Reached when no tagged object has an enabled camera; tags no longer count here.
  for (Camera* c : rt.FindObjectsOfType<Camera>())
    if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

int Camera::PixelWidth() const { return Screen::Width(Rt()); }
int Camera::PixelHeight() const { return Screen::Height(Rt()); }

float Camera::ViewFieldOfView() const {
  // Written as !(> 0) so that NaN is caught too; at 1, fieldOfView comes back exactly, unclamped.
  if (!(viewScale > 0) || !std::isfinite(viewScale) || viewScale == 1) return fieldOfView;
  // The tangent is scaled, not the angle: 60 degrees at viewScale 2 gives atan(0.577 * 2) * 2,
  // about 98 degrees. The clamp keeps the half angle below 90, where the tangent blows up.
  const float halfTan = std::tan(Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDegToRad) * viewScale;
  return 2 * std::atan(halfTan) * kRadToDeg;
}

Vector3 Camera::ViewPosition() const {
  const Transform& t = GetTransform();
  // One non-finite component drops the whole shift, so the eye stays finite.
  if (!std::isfinite(viewOffset.x) || !std::isfinite(viewOffset.y)) return t.Position();
  const Quaternion r = t.Rotation();
  return t.Position() + r * Vector3::Right() * viewOffset.x + r * Vector3::Up() * viewOffset.y;
}

CameraProjection Camera::Projection() const { return Projection(PixelWidth(), PixelHeight()); }

CameraProjection Camera::Projection(int width, int height) const {
  return CameraProjection::Make(ViewPosition(), GetTransform().Rotation(), ViewFieldOfView(), nearClip,
                                farClip, width, height);
}

CameraProjection Camera::DrawnProjection(int width, int height) const {
  const Transform& t = GetTransform();
  const Quaternion r = t.DrawnRotation();
  Vector3 eye = t.DrawnPosition();
  if (std::isfinite(viewOffset.x) && std::isfinite(viewOffset.y))
    eye = eye + r * Vector3::Right() * viewOffset.x + r * Vector3::Up() * viewOffset.y;
  return CameraProjection::Make(eye, r, ViewFieldOfView(), nearClip, farClip, width, height);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return Projection().WorldToScreen(world); }

Ray Camera::ScreenPointToRay(Vector2 screen) const { return Projection().ScreenRay(screen); }

}  // namespace fl
