/*
 * Hands the four advertising behaviour classes to the registry, one Register call each; a further
 * class needs its own line here.
 */
#include "ads/AdComponents.h"

#include "ads/AdTestPanel.h"
#include "ads/AdmobManager.h"
#include "ads/AdmobTestCall.h"
#include "ads/RewardedAdsPlacement.h"
#include "platform/core/ComponentRegistry.h"

void RegisterAdComponents(fl::ComponentRegistry& registry) {
  registry.Register<AdmobManager>();
  registry.Register<RewardedAdsPlacement>();
  registry.Register<AdmobTestCall>();
  registry.Register<AdTestPanel>();
}
