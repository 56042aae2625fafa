/*
 * The first instance to wake sets created and survives scene loads; a later one destroys its own
 * object.
 */
#include "flow/backGroundScript.h"

#include "platform/core/Runtime.h"

bool backGroundScript::created = false;

void backGroundScript::Describe(fl::ClassBuilder<backGroundScript>& c) { c.Static("created", &created); }

void backGroundScript::Awake() {
  if (created) {
    Rt().Destroy(&Object());
    return;
  }
  Rt().DontDestroyOnLoad(&Object());
  created = true;
}
