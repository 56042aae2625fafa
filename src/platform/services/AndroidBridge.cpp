/*
 * Gives each bridge its id from a process-wide atomic counter that starts at 1, since 0 marks a
 * handle without a bridge.
 */
#include "platform/services/AndroidBridge.h"

#include <atomic>

namespace fl {

namespace {
std::atomic<std::uint64_t> gNextBridgeId{1};
}

AndroidBridge::AndroidBridge() : id_(gNextBridgeId.fetch_add(1)) {}

}  // namespace fl
