/*
 * Gives no reading at all, so SdlInputFeed::AfterEvents leaves the acceleration alone.
 */
#include "platform/input/PageTilt.h"

namespace fl {

std::optional<std::array<float, 3>> ReadPageTilt() { return std::nullopt; }

}  // namespace fl
