#pragma once
// A banner slot: sits on a scene object with a texture widget and shows one banner of the
// promotion manager's main set (bannerID = screen number) or backscreen set (bannerID = position).
// The slot stays hidden until its set is complete and holds an image for it, picks up the new
// image within a frame or two after each refresh, and opens the banner's link when pressed (bind
// the widget's press to FncBtnPress).

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/Ref.h"
#include "platform/ui/Color32.h"
#include "platform/ui/UITexture.h"

class ZPX_Handler : public fl::Behaviour {
  FL_COMPONENT(ZPX_Handler)

 public:
  static void Describe(fl::ClassBuilder<ZPX_Handler>& c);

  // Invisible, and untinted fully opaque.
  static constexpr fl::Color32 kHiddenTint{255, 255, 255, 0};
  static constexpr fl::Color32 kShownTint{255, 255, 255, 255};

  std::int32_t bannerID = 0;
  bool backscreen_ad = false;
  bool textureSet = false;  // the current banner image is on the widget
  float LastUpdated = 0;    // game time at which the slot last marked its image out of date
  fl::Ref<fl::UITexture> TextureZpx;

  // Kept for the designer's tools; nothing reads them.
  static std::int32_t Banner0_AdIncrement;
  static std::int32_t Banner1_AdIncrement;
  static std::int32_t Banner2_AdIncrement;
  static std::int32_t Banner3_AdIncrement;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Opens the banner's link once the slot's set is complete.
  void FncBtnPress();

 private:
  void LoadTexture();
  bool SetComplete() const;
  float SetTime() const;
};
