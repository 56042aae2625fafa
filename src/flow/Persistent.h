#pragma once
// Keeps the object it sits on alive across scene loads, as a single instance: the first one
// made survives every load, and a later copy that a loaded scene brings along removes itself.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class Persistent : public fl::Behaviour {
  FL_COMPONENT(Persistent)

 public:
  static void Describe(fl::ClassBuilder<Persistent>& c);
  void Awake() override;

  // For tests: a fresh application run.
  static void ResetForTests() { m_created = false; }

 private:
  static bool m_created;
};
