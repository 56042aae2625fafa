/*
 * Projects the object's world position through the main camera and puts its screen text there, at
 * the start and again late in the frame.
 */
#include "screens/ScreenTextOnObject.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenText.h"

void ScreenTextOnObject::Describe(fl::ClassBuilder<ScreenTextOnObject>&) {}

void ScreenTextOnObject::Place() {
  fl::ScreenText* text = GetComponent<fl::ScreenText>();
  fl::Camera* camera = fl::Camera::Main(Rt());
  if (!text || !camera) return;
  fl::Vector3 p = camera->WorldToScreenPoint(GetTransform().Position());
  // The anchor is zeroed so that the pixel offset alone sets the place.
  text->anchor = {0, 0};
  text->pixelOffset = {p.x, p.y};
}
