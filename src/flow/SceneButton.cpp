/*
 * Exposes a scene index as a field and asks the runtime to load it.
 */
#include "flow/SceneButton.h"

#include "platform/core/Runtime.h"

void SceneButton::Describe(fl::ClassBuilder<SceneButton>& c) {
  c.Field("sceneIndex", &SceneButton::sceneIndex).Method("LoadScene", &SceneButton::LoadScene);
}

void SceneButton::LoadScene() { Rt().LoadScene(sceneIndex); }
