#pragma once
// Whether the game runs on a device whose screen is touched rather than clicked: a phone's or a
// tablet's browser, for the web build. Its touch controls are then shown unless the player turned
// them off. The desktop build answers no: there the player turns them on in the settings.

namespace fl {

bool DeviceHasTouchScreen();

}  // namespace fl
