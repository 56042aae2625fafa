/*
 * Registers the promotion manager, the Android helper component and the banner slot with the
 * engine's component registry.
 */
#include "promo/PromoComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "promo/JarLoader.h"
#include "promo/ZPX_Handler.h"
#include "promo/ZPX_Manager.h"

void RegisterPromoComponents(fl::ComponentRegistry& registry) {
  registry.Register<ZPX_Manager>();
  registry.Register<JarLoader>();
  registry.Register<ZPX_Handler>();
}
