/*
 * Keeps a level button's picture and lock icon over a world object on the screen. Place projects
 * the object's position through the main camera and takes the lock state from the parent's mesh on
 * every call, so no state is kept between frames.
 */
#include "screens/LevelPictureOnObject.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenTexture.h"

void LevelPictureOnObject::Describe(fl::ClassBuilder<LevelPictureOnObject>& c) {
  c.Field("size", &LevelPictureOnObject::size).Field("lockPicture", &LevelPictureOnObject::lockPicture);
}

bool LevelPictureOnObject::Locked() const {
  const fl::Transform* parent = GetTransform().Parent();
  const fl::MeshRenderer* lock = parent ? parent->Object().GetComponent<fl::MeshRenderer>() : nullptr;
  // A button without a parent, or whose parent has no mesh renderer, counts as unlocked.
  return lock && lock->Enabled() && lock->visible;
}

namespace {

// The screen rectangle of a world rectangle facing the camera, centred on `centre`.
fl::Rect OnScreen(const fl::Camera& camera, const fl::Vector3& centre, fl::Vector2 size) {
  // Projecting both corners lets the rectangle's size follow the camera's view as well as its
  // position.
  const fl::Vector3 low = camera.WorldToScreenPoint(centre - fl::Vector3{size.x / 2, size.y / 2, 0});
  const fl::Vector3 high = camera.WorldToScreenPoint(centre + fl::Vector3{size.x / 2, size.y / 2, 0});
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

void LevelPictureOnObject::Place() {
  fl::Camera* camera = fl::Camera::Main(Rt());
  // Without a main camera the picture and the lock stay as they were last placed.
  if (!camera) return;
  const fl::Vector3 centre = GetTransform().Position();
  const bool locked = Locked();
  if (auto* picture = GetComponent<fl::ScreenTexture>()) {
    picture->anchor = {0, 0};
    picture->pixelInset = OnScreen(*camera, centre, size);
    picture->color = locked ? fl::Color{0.27f, 0.3f, 0.36f, 1} : fl::Color{1, 1, 1, 1};
  }
  if (fl::SceneObject* lock = lockPicture.Get()) {
    lock->SetActive(locked);
    if (auto* icon = lock->GetComponent<fl::ScreenTexture>()) {
      icon->anchor = {0, 0};
      // Both sides use the height, which makes the icon square: 0.675 high gives about 0.506 world
      // units a side.
      icon->pixelInset = OnScreen(*camera, centre, {size.y * 0.75f, size.y * 0.75f});
    }
  }
}
