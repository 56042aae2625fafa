/*
 * Turns trigger contacts of the rider's body into the end of a run, by finish or by crash. Start
 * prepares the texts and sounds, OnTriggerEnter sorts contacts by tag, and Update acts only once
 * the finish is reached. The outcome lives in the static flags finish and CourseRider::crash, so
 * whichever comes first decides how later contacts are handled.
 */
#include "course/BodyTrigger.h"

#include "course/Checkpoint.h"
#include "course/CourseRider.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

bool BodyTrigger::finish = false;

void BodyTrigger::Describe(fl::ClassBuilder<BodyTrigger>& c) {
  c.Field("bonesCrackSound", &BodyTrigger::bonesCrackSound)
      .Field("hitSound", &BodyTrigger::hitSound)
      .Field("oohCrowdSound", &BodyTrigger::oohCrowdSound)
      .Field("winTextColor", &BodyTrigger::winTextColor)
      .Field("crashTextColor", &BodyTrigger::crashTextColor)
      .Static("finish", &finish);
}

std::string BodyTrigger::CrashMessage(bool forMobile, bool checkpointPassed) {
  if (forMobile)
    return checkpointPassed
               ? "TAP ON SCREEN TO GO TO LAST CHECKPOINT \n TAP ON SCREEN WITH 2 FINGERS TO RESTART"
               : "TAP ON SCREEN WITH 2 FINGERS TO RESTART";
  return checkpointPassed ? "PRESS 'C' TO GO TO LAST CHECKPOINT \n PRESS 'R' TO RESTART"
                          : "PRESS 'R' TO RESTART";
}

CourseRider* BodyTrigger::Bike() const {
  // The trigger must sit two levels below the object with the CourseRider; a missing ancestor
  // gives null, which callers check.
  fl::Transform* parent = GetTransform().Parent();
  fl::Transform* grand = parent ? parent->Parent() : nullptr;
  return grand ? grand->Object().GetComponent<CourseRider>() : nullptr;
}

void BodyTrigger::Start() {
  fl::Runtime& rt = Rt();
  // The flag is static and would otherwise carry a finished run into the next one.
  finish = false;
  if (fl::SceneObject* o = rt.Find("win text")) winText = o->GetComponent<fl::ScreenText>();
  if (fl::SceneObject* o = rt.Find("crash text")) crashText = o->GetComponent<fl::ScreenText>();
  if (auto* t = winText.Get()) {
    t->SetEnabled(false);
    t->SetColor(winTextColor);
  }
  if (auto* t = crashText.Get()) {
    t->SetEnabled(false);
    t->SetColor(crashTextColor);
  }
  fl::Collider* own = Object().GetComponent<fl::Collider>();
  fl::Transform* parent = GetTransform().Parent();
  fl::Collider* parentCollider = parent ? parent->Object().GetComponent<fl::Collider>() : nullptr;
  // The body's own parent has a collider too, and that pair must not count as hitting an obstacle.
  if (auto* physics = rt.Module<fl::PhysicsWorld>(); physics && own && parentCollider)
    physics->IgnoreCollision(*own, *parentCollider, true);

  // One source per clip lets the three crash sounds overlap.
  auto makeSource = [&](const fl::AudioClipPtr& clip) {
    auto* s = Object().AddComponent<fl::AudioSource>();
    s->playOnAwake = false;
    s->spatial = true;
    s->clip = clip;
    return fl::Ref<fl::AudioSource>(s);
  };
  bonesCrackSC = makeSource(bonesCrackSound);
  hitSC = makeSource(hitSound);
  oohCrowdSC = makeSource(oohCrowdSound);
}

void BodyTrigger::OnTriggerEnter(fl::Collider& other) {
  const std::string& tag = other.Object().Tag();
  // After a crash the finish no longer counts: the contact drops through to the crash check below
  // and ends there.
  if (tag == "Finish" && !CourseRider::crash) {
    finish = true;
    CourseRider::isControllable = false;
    if (CourseRider* bike = Bike()) bike->LockRearWheel();
    return;
  }
  if (tag == "Checkpoint") return;
  // Only the first hit plays the sounds and sets the text.
  if (CourseRider::crash) return;
  CourseRider::crash = true;
  for (auto* s : {bonesCrackSC.Get(), hitSC.Get(), oohCrowdSC.Get()})
    if (s) s->Play();
  // A fall after the finish still sounds and sets the crash flag, but shows no restart hint.
  if (!finish) {
    if (auto* t = crashText.Get()) {
      CourseRider* bike = Bike();
      t->SetText(CrashMessage(bike && bike->ForMobile(), static_cast<bool>(Checkpoint::lastPoint)));
      t->SetEnabled(true);
    }
  }
}

void BodyTrigger::Update() {
  if (!finish) return;
  const fl::Input& in = Rt().GetInput();
  // Touch 0 is read only when a touch exists, and only a new one counts, so a finger already held
  // down does not leave the level.
  if (in.GetActionDown(fl::Action::Continue) ||
      (in.TouchCount() > 0 && in.GetTouch(0).phase == fl::TouchPhase::Began)) {
    Rt().LoadScene(0);
    CourseRider::score = 0;
  }
}
