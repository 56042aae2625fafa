/*
 * Keeps a texture widget showing the image that the promotion manager holds for this slot. The
 * slot polls: Update tries to load until an image is there, and compares the manager's completion
 * time with LastUpdated to notice a refresh. Image and link are both asked for only once the
 * slot's set is complete.
 */
#include "promo/ZPX_Handler.h"

#include "platform/core/Runtime.h"
#include "platform/net/LinkHandler.h"
#include "promo/ZPX_Manager.h"

std::int32_t ZPX_Handler::Banner0_AdIncrement = 0;
std::int32_t ZPX_Handler::Banner1_AdIncrement = 0;
std::int32_t ZPX_Handler::Banner2_AdIncrement = 0;
std::int32_t ZPX_Handler::Banner3_AdIncrement = 0;

void ZPX_Handler::Describe(fl::ClassBuilder<ZPX_Handler>& c) {
  c.Field("bannerID", &ZPX_Handler::bannerID)
      .Field("backscreen_ad", &ZPX_Handler::backscreen_ad)
      .Method("FncBtnPress", &ZPX_Handler::FncBtnPress)
      .Static("Banner0_AdIncrement", &ZPX_Handler::Banner0_AdIncrement)
      .Static("Banner1_AdIncrement", &ZPX_Handler::Banner1_AdIncrement)
      .Static("Banner2_AdIncrement", &ZPX_Handler::Banner2_AdIncrement)
      .Static("Banner3_AdIncrement", &ZPX_Handler::Banner3_AdIncrement);
}

void ZPX_Handler::Awake() {
  TextureZpx = fl::Ref<fl::UITexture>(GetComponent<fl::UITexture>());
  if (!textureSet) {
    if (fl::UITexture* widget = TextureZpx.Get()) widget->SetTint(kHiddenTint);
  }
}

void ZPX_Handler::Start() {
  if (!textureSet) LoadTexture();
}

void ZPX_Handler::Update() {
  if (!textureSet) LoadTexture();
  // The set was rebuilt after this slot last looked: take its new image for this position.
  if (LastUpdated <= SetTime()) {
    // Equal times count as out of date, so a set finished at 5.0 is still picked up by a slot
    // marked at 5.0; at 5.02 the test fails and reloading stops. Only the flag is cleared, so the
    // old image stays on the widget until LoadTexture replaces it.
    LastUpdated = static_cast<float>(Rt().Time());
    textureSet = false;
  }
}

bool ZPX_Handler::SetComplete() const {
  const ZPX_Manager* m = ZPX_Manager::Instance.Get();
  return m && (backscreen_ad ? m->Backscreen_ZPXReady() : m->Main_ZPXReady());
}

float ZPX_Handler::SetTime() const {
  const ZPX_Manager* m = ZPX_Manager::Instance.Get();
  if (!m) return 0;
  return backscreen_ad ? m->BackscreenLastUpdated() : m->MainLastUpdated();
}

void ZPX_Handler::LoadTexture() {
  if (!SetComplete()) return;
  ZPX_Manager* m = ZPX_Manager::Instance.Get();
  const ZPX_ImageRef image = m->GetAdTexture(bannerID, backscreen_ad);
  // The manager keeps an empty texture where it has no image; textureSet then stays false and the
  // next frame tries again.
  if (!image || image->IsEmpty()) return;
  fl::UITexture* widget = TextureZpx.Get();
  if (!widget) return;
  widget->SetMainTexture(image);
  textureSet = true;
  widget->SetTint(kShownTint);
}

void ZPX_Handler::FncBtnPress() {
  Rt().Log().Debug(Object().Name() + ": I am clicked.");
  if (!SetComplete()) return;
  // SetComplete has just found the manager, so Instance is not null here.
  const std::string link = ZPX_Manager::Instance.Get()->GetAdURL(bannerID, backscreen_ad);
  if (!link.empty()) fl::LinkHandler::Open(Rt(), link);
}
