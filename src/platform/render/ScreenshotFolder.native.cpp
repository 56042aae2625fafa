/*
 * Does nothing here, so callers need no platform check of their own.
 */
#include "platform/render/ScreenshotFolder.h"

namespace fl {

void ScreenshotFolder::HandOver(const std::filesystem::path&) {}

}  // namespace fl
