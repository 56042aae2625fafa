/*
 * Enters the drawing, particle and UI component types into the registry the caller passes in,
 * keeping no state of its own. Register takes each type as a template argument, so a class added
 * to the list also needs its header included here; a forward declaration would not do.
 */
#include "platform/render/PresentationComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PopupText.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/SkyBackdrop.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIFadeGroup.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"

void RegisterPresentationComponents(fl::ComponentRegistry& registry) {
  registry.Register<fl::Camera>();
  registry.Register<fl::MeshRenderer>();
  registry.Register<fl::ParticleSystem>();
  registry.Register<fl::PopupText>();
  registry.Register<fl::SkyBackdrop>();
  registry.Register<fl::ScreenTexture>();
  registry.Register<fl::ScreenText>();
  registry.Register<fl::UICanvas>();
  registry.Register<fl::UIFadeGroup>();
  registry.Register<fl::UILabel>();
  registry.Register<fl::UITexture>();
}
