#pragma once
// Whether the game may end its own program when the player asks to quit from its menus. A desktop
// game may; a browser tab cannot close itself, so the web build's page stays on the main menu
// instead (under node, for the headless tests, the program ends as on the desktop).

namespace fl {

bool GameCanQuitItself();

}  // namespace fl
