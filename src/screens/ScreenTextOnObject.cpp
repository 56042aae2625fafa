#include "screens/ScreenTextOnObject.h"

#include "platform/Camera.h"
#include "platform/Runtime.h"
#include "platform/ScreenText.h"
#include "platform/Transform.h"

void ScreenTextOnObject::Describe(fl::ClassBuilder<ScreenTextOnObject>&) {}

void ScreenTextOnObject::Place() {
  fl::ScreenText* text = GetComponent<fl::ScreenText>();
  fl::Camera* camera = fl::Camera::Main(Rt());
  if (!text || !camera) return;
  fl::Vector3 p = camera->WorldToScreenPoint(GetTransform().Position());
  text->anchor = {0, 0};
  text->pixelOffset = {p.x, p.y};
}
