/*
 * Picks the camera to draw with and converts between world and screen through a CameraProjection.
 * That projection is built afresh on each call from the object's pose, the lens fields and the
 * screen size, so a change to one of them shows at the next call.
 */
#include "platform/render/Camera.h"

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
  // A tagged object whose cameras are all disabled does not end the search; the loop goes on, and
  // untagged cameras are tried last.
  for (SceneObject* o : rt.FindObjectsWithTag("MainCamera")) {
    if (!o->ActiveInHierarchy() || o->IsBeingDestroyed()) continue;
    for (Camera* c : o->GetComponents<Camera>())
      if (c->IsActiveAndEnabled()) return c;
  }
  for (Camera* c : rt.FindObjectsOfType<Camera>())
    if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

int Camera::PixelWidth() const { return Screen::Width(Rt()); }
int Camera::PixelHeight() const { return Screen::Height(Rt()); }

CameraProjection Camera::Projection() const {
  const Transform& t = GetTransform();
  return CameraProjection::Make(t.Position(), t.Rotation(), fieldOfView, nearClip, farClip, PixelWidth(),
                                PixelHeight());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return Projection().WorldToScreen(world); }

Ray Camera::ScreenPointToRay(Vector2 screen) const { return Projection().ScreenRay(screen); }

}  // namespace fl
