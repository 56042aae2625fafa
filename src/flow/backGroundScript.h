#pragma once
// Keeps the object it sits on (the menu music, say) alive across scene loads, as a single
// instance, independently of Persistent: one object of each kind can live.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class backGroundScript : public fl::Behaviour {
  FL_COMPONENT(backGroundScript)

 public:
  static void Describe(fl::ClassBuilder<backGroundScript>& c);
  void Awake() override;
  void Update() override {}

  static void ResetForTests() { created = false; }

 private:
  static bool created;
};
