/*
 * Registers the camera, mesh, backdrop, screen and UI classes in one call. Unlike the core and
 * physics groups, the function sits outside namespace fl, so callers use it without the prefix.
 */
#include "platform/PresentationComponents.h"

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/MeshRenderer.h"
#include "platform/ScreenText.h"
#include "platform/ScreenTexture.h"
#include "platform/SkyBackdrop.h"
#include "platform/UICanvas.h"
#include "platform/UILabel.h"
#include "platform/UITexture.h"

void RegisterPresentationComponents(fl::ComponentRegistry& registry) {
  registry.Register<fl::Camera>();
  registry.Register<fl::MeshRenderer>();
  registry.Register<fl::SkyBackdrop>();
  registry.Register<fl::ScreenTexture>();
  registry.Register<fl::ScreenText>();
  registry.Register<fl::UICanvas>();
  registry.Register<fl::UILabel>();
  registry.Register<fl::UITexture>();
}
