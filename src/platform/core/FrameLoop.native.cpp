/*
 * Blocks until Frame returns false, then hands back Finish's result.
 */
#include "platform/core/FrameLoop.h"

#include "platform/core/AppSession.h"

namespace fl {

int RunFrameLoop(std::unique_ptr<AppSession> session) {
  while (session->Frame()) {
  }
  return session->Finish();
}

}  // namespace fl
