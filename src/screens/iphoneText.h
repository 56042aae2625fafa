#pragma once
// The level caption of the older level scenes: keeps the text at "LEVEL " and the scene's
// number, picks the touch-screen tutorial picture on phones, and shows the tutorial picture for
// 5 seconds in the first level only.

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/render/Texture.h"

class iphoneText : public fl::Behaviour {
  FL_COMPONENT(iphoneText)

 public:
  static void Describe(fl::ClassBuilder<iphoneText>& c);

  // The tutorial picture for touch screens; the element's own texture is the keyboard one.
  fl::TexturePtr texture2;

  void Start() override;
  void Update() override;
  // Takes the tutorial picture away (the delayed call "RemoveTut").
  void RemoveTut();

  static constexpr float kTutorialSeconds = 5;

 private:
  void ShowCaption();
};
