/*
 * Turns a screen point into a physics ray from the main camera, and turns the repeated answer for
 * one object into single enter and exit calls.
 */
#include "screens/ScreenPointer.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

bool ScreenPointer::Cast(fl::Runtime& rt, fl::Vector2 screenPoint, fl::RaycastHit& hit) {
  fl::Camera* camera = fl::Camera::Main(rt);
  fl::PhysicsWorld* physics = rt.Module<fl::PhysicsWorld>();
  if (!camera || !physics) return false;
  fl::Ray ray = camera->ScreenPointToRay(screenPoint);
  return physics->Raycast(ray.origin, ray.direction, fl::kInfinity, hit);
}

bool ScreenPointer::Cast(fl::Runtime& rt, fl::Vector2 screenPoint) {
  fl::RaycastHit hit;
  return Cast(rt, screenPoint, hit);
}

void ScreenPointer::Track(fl::Behaviour& owner) {
  fl::Runtime& rt = owner.Rt();
  fl::RaycastHit hit;
  // The hit is the nearest collider, so an object hidden behind another collider counts as not
  // under the pointer.
  bool over = Cast(rt, rt.GetInput().MousePosition(), hit) && hit.object.Get() == &owner.Object();
  if (over == over_) return;
  // Stored before the callback, so an owner that asks Over() inside it already gets the new state.
  over_ = over;
  if (over)
    owner.OnPointerEnter();
  else
    owner.OnPointerExit();
}
