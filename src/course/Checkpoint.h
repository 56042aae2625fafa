#pragma once
// A point along a level that the rider passes: it becomes the last checkpoint, lights up,
// chimes, says so on the head-up display (the pop-up "checkpoint popup", where the scene has
// one) and remembers the score, so that after a crash a fresh bike can start there.

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/TemplateRef.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

class Checkpoint : public fl::Behaviour {
  FL_COMPONENT(Checkpoint)

 public:
  static void Describe(fl::ClassBuilder<Checkpoint>& c);

  fl::TemplateRef motorcyclePrefab;
  std::string tagToCheck = "Player";
  fl::Color activatedColor{0, 1, 0, 1};
  fl::Ref<fl::MeshRenderer> objectToChangeColor;
  static fl::Ref<fl::Transform> lastPoint;
  // What the pop-up says when the checkpoint is passed.
  static constexpr const char* kPassedText = "CHECKPOINT";

  void Start() override;
  void OnTriggerEnter(fl::Collider& other) override;

  // Puts a new bike at the last checkpoint, upright, and gives back the score held there.
  // Does nothing when no checkpoint has been passed (or its level is gone).
  static void Reset();

  static int ScoreAtLastPoint() { return scoreAtLastPoint; }
  static const fl::TemplateRef& Moto() { return moto; }
  // For tests: a fresh run of the application.
  static void ResetForTests() {
    lastPoint.Reset();
    moto = {};
    scoreAtLastPoint = 0;
  }

 private:
  fl::Ref<fl::AudioSource> audioSource;
  static fl::TemplateRef moto;
  static int scoreAtLastPoint;
};
