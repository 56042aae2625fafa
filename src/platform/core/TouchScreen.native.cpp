/*
 * Answers no on every call, without asking the device anything.
 */
#include "platform/core/TouchScreen.h"

namespace fl {

bool DeviceHasTouchScreen() { return false; }

}  // namespace fl
