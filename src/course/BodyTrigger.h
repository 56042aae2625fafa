#pragma once
// The rider's body: any touch of it is a crash (bones crack, the crowd gasps, the crash text
// says how to go on), except the finish and the checkpoints. After a finish it waits for the
// player to leave the run.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/render/ScreenText.h"

class CourseRider;

class BodyTrigger : public fl::Behaviour {
  FL_COMPONENT(BodyTrigger)

 public:
  static void Describe(fl::ClassBuilder<BodyTrigger>& c);

  static bool finish;
  fl::AudioClipPtr bonesCrackSound, hitSound, oohCrowdSound;
  fl::Ref<fl::ScreenText> winText, crashText;
  fl::Color winTextColor{1, 1, 1, 1};
  fl::Color crashTextColor{1, 1, 1, 1};

  void Start() override;
  void OnTriggerEnter(fl::Collider& other) override;
  void Update() override;

  // The crash message for a bike on a touch device or not, with or without a checkpoint passed.
  static std::string CrashMessage(bool forMobile, bool checkpointPassed);
  // The bike this trigger belongs to: on the parent of the trigger's parent.
  CourseRider* Bike() const;

 private:
  fl::Ref<fl::AudioSource> bonesCrackSC, hitSC, oohCrowdSC;
};
