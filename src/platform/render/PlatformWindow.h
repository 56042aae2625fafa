#pragma once
// What the window asks of the platform beyond the game's own flags. A browser page's canvas is
// drawn at the device's pixel ratio (a phone's screen has two or three pixels to a CSS pixel),
// so the web build asks for the full pixel count; the desktop build asks for nothing more.

#include <cstdint>

namespace fl {

std::uint32_t PlatformWindowFlags();

}  // namespace fl
