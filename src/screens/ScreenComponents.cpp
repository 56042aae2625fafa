/*
 * Registers the component classes of the older screens, from menus and buttons to texts and level
 * pictures, with the registry passed in. The list is explicit, so a class added to these screens
 * needs its header included here and a Register line below.
 */
#include "screens/ScreenComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "screens/LevelPictureOnObject.h"
#include "screens/ScreenTextOnObject.h"
#include "screens/inGameMenuButton.h"
#include "screens/inGameMenuManager.h"
#include "screens/inGameMenuManagerNew.h"
#include "screens/iphoneText.h"
#include "screens/menu_bg_resize.h"
#include "screens/mobileControls.h"
#include "screens/select_level_menu.h"

void RegisterScreenComponents(fl::ComponentRegistry& registry) {
  registry.Register<mobileControls>();
  registry.Register<select_level_menu>();
  registry.Register<inGameMenuManager>();
  registry.Register<inGameMenuButton>();
  registry.Register<menu_bg_resize>();
  registry.Register<inGameMenuManagerNew>();
  registry.Register<iphoneText>();
  registry.Register<ScreenTextOnObject>();
  registry.Register<LevelPictureOnObject>();
}
