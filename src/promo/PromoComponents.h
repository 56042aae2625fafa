#pragma once
// Tells the engine about the promotion components, so data files can name them. The promotion
// manager also needs the runtime's web module (fl::AddWebModule) and Android bridge module
// (fl::AddAndroidBridgeModule; the desktop stand-in when no bridge is given).

namespace fl {
class ComponentRegistry;
}

void RegisterPromoComponents(fl::ComponentRegistry& registry);
