#pragma once
// The device's tilt as a browser page sees it (DeviceMotion's acceleration including gravity, in
// m/s², turned to the screen's orientation), for the web build, where the window system has no
// accelerometer of its own. The desktop build has none: there the window system's sensor is read.

#include <array>
#include <optional>

namespace fl {

// The latest reading, with a resting device pushing up (+y upright) as a window system's sensor
// reports it; none before the first, or without a page.
std::optional<std::array<float, 3>> ReadPageTilt();

}  // namespace fl
