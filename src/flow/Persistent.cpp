/*
 * Uses a static flag, which outlives scene loads, to keep the first instance and destroy later
 * ones.
 */
#include "flow/Persistent.h"

#include "platform/core/Runtime.h"

bool Persistent::m_created = false;

void Persistent::Describe(fl::ClassBuilder<Persistent>& c) { c.Static("m_created", &m_created); }

void Persistent::Awake() {
  if (m_created) {
    Rt().Destroy(&Object());
    return;
  }
  m_created = true;
  Rt().DontDestroyOnLoad(&Object());
}
