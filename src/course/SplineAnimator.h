#pragma once
// Moves an obstacle along a spline: a saw on a rail, a swinging platform, a crusher. The menu
// pauses and resumes every one of them when levels are placed.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Spline.h"

class SplineAnimator : public fl::Behaviour {
  FL_COMPONENT(SplineAnimator)

 public:
  static void Describe(fl::ClassBuilder<SplineAnimator>& c);

  // Wrap-mode codes as the level data writes them.
  static constexpr int kDefault = 0, kOnce = 1, kLoop = 2, kPingPong = 4, kClampForever = 8;

  fl::Ref<fl::Spline> spline;
  int wrapMode = kOnce;
  float speed = 1;
  float offSet = 0;
  float passedTime = 0;
  bool paused = false;

  void Update() override;

  static float WrapValue(float v, float start, float end, int wMode);
};
