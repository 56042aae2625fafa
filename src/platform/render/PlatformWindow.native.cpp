/*
 * Zero sets no bits, so combining it with other flags changes nothing.
 */
#include "platform/render/PlatformWindow.h"

namespace fl {

std::uint32_t PlatformWindowFlags() { return 0; }

}  // namespace fl
