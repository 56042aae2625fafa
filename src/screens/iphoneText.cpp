/*
 * Rewrites the caption in every Update, and decides once in Start which picture is shown and how
 * long it stays.
 */
#include "screens/iphoneText.h"

#include <string>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"

void iphoneText::Describe(fl::ClassBuilder<iphoneText>& c) {
  c.Field("texture2", &iphoneText::texture2).Method("RemoveTut", &iphoneText::RemoveTut);
}

void iphoneText::Start() {
  fl::Runtime& rt = Rt();
  fl::ScreenTexture* picture = GetComponent<fl::ScreenTexture>();
  // Phones and tablets show the picture of the on-screen controls.
  if (picture && rt.GetInput().TouchSupported()) picture->SetTexture(texture2);
  // Scenes 0 and 1 keep the picture until the delayed call; later scenes clear it at once. The
  // string given to Invoke is the name Describe registers, so the two must change together.
  if (rt.ActiveSceneIndex() < 2)
    Invoke("RemoveTut", kTutorialSeconds);
  else if (picture)
    picture->SetTexture(nullptr);
  ShowCaption();
}

void iphoneText::Update() { ShowCaption(); }

void iphoneText::RemoveTut() {
  // Clears the texture but leaves the element in place.
  if (fl::ScreenTexture* picture = GetComponent<fl::ScreenTexture>()) picture->SetTexture(nullptr);
}

void iphoneText::ShowCaption() {
  if (fl::ScreenText* caption = GetComponent<fl::ScreenText>())
    caption->SetText("LEVEL " + std::to_string(Rt().ActiveSceneIndex()));
}
