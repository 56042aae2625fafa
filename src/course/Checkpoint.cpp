/*
 * Records the latest checkpoint the rider entered and restarts from it. Start supplies the bike
 * template and OnTriggerEnter the place and score, all in statics, because Reset runs without a
 * particular checkpoint.
 */
#include "course/Checkpoint.h"

#include "course/CourseRider.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/render/PopupText.h"

fl::Ref<fl::Transform> Checkpoint::lastPoint;
fl::TemplateRef Checkpoint::moto;
int Checkpoint::scoreAtLastPoint = 0;

void Checkpoint::Describe(fl::ClassBuilder<Checkpoint>& c) {
  c.Field("motorcyclePrefab", &Checkpoint::motorcyclePrefab)
      .Field("tagToCheck", &Checkpoint::tagToCheck)
      .Field("activatedColor", &Checkpoint::activatedColor)
      .Field("objectToChangeColor", &Checkpoint::objectToChangeColor)
      .Static("lastPoint", &lastPoint)
      .Static("scoreAtLastPoint", &scoreAtLastPoint);
}

void Checkpoint::Start() {
  audioSource = Object().GetComponent<fl::AudioSource>();
  // Shared by all checkpoints, so the last one to start decides which template Reset uses.
  moto = motorcyclePrefab;
}

void Checkpoint::OnTriggerEnter(fl::Collider& other) {
  // Entering the current checkpoint again changes nothing, but going back to a different one makes
  // that one current.
  if (lastPoint == &GetTransform() || other.Object().Tag() != tagToCheck) return;
  lastPoint = &GetTransform();
  if (auto* r = objectToChangeColor.Get()) r->SetColor(activatedColor);
  if (auto* a = audioSource.Get()) a->Play();
  scoreAtLastPoint = CourseRider::score;
  if (fl::SceneObject* o = Rt().Find("checkpoint popup"))
    if (auto* popup = o->GetComponent<fl::PopupText>()) popup->Show(kPassedText);
}

void Checkpoint::Reset() {
  fl::Transform* at = lastPoint.Get();
  if (!at || !moto.IsSet()) return;
  at->Rt().Instantiate(moto.name, at->Position(), fl::Quaternion::Identity());
  // Points gained since the checkpoint are dropped: passed at 300 and crashed at 450, the score
  // returns to 300.
  CourseRider::score = scoreAtLastPoint;
}
