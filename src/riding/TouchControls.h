#pragma once
// The bike's on-screen controls for touch play, on the object "mobile buttons": its children
// "throttle", "brake", "left", "right" (and an optional "jump") are screen textures. A touch or
// a held mouse button on one presses it: the press and the release call the bike's handler
// with true and false, and the …Stay handler runs every frame while the control is held.
// The controls show only while the live bike plays for touch (forMobile).

#include <array>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeListCache.h"
#include "platform/render/ScreenTexture.h"

class Motorcycle_Controller;

class TouchControls : public fl::Behaviour {
  FL_COMPONENT(TouchControls)

 public:
  static void Describe(fl::ClassBuilder<TouchControls>& c);

  void Update() override;

  struct Control {
    const char* child;
    const char* pressMethod;  // takes the held flag; empty: none
    const char* stayMethod;   // every frame while held; empty: none
    const char* tapMethod;    // on the press only, without argument; empty: none
  };
  static const std::array<Control, 5>& Controls();

  bool Held(int index) const { return held_[static_cast<std::size_t>(index)]; }

 private:
  bool Pressed(const fl::ScreenTexture& control) const;
  // The controls' textures, looked up by name again only when the scene's objects have changed.
  void FindControls();
  std::array<bool, 5> held_{};
  std::array<fl::Ref<fl::ScreenTexture>, 5> textures_{};
  std::uint64_t controlsVersion_ = 0;
  bool controlsFound_ = false;
  fl::TypeListCache<Motorcycle_Controller> bikes_;
};
