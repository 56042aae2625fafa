#pragma once
// The 3D chase camera: trails its target at a distance and height, with damping, and keeps
// looking at it.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Transform.h"

class SmoothFollow : public fl::Behaviour {
  FL_COMPONENT(SmoothFollow)

 public:
  static void Describe(fl::ClassBuilder<SmoothFollow>& c);

  fl::Ref<fl::Transform> target;
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;

  void LateUpdate() override;
};
