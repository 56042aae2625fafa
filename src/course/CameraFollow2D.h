#pragma once
// The side-view camera: stays over its target in x and y, without damping, at its own depth.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Transform.h"

class CameraFollow2D : public fl::Behaviour {
  FL_COMPONENT(CameraFollow2D)

 public:
  static void Describe(fl::ClassBuilder<CameraFollow2D>& c);

  fl::Ref<fl::Transform> target;

  void Start() override;
  void Update() override;

 private:
  fl::Ref<fl::Transform> cam;
};
