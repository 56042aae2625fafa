/*
 * Answers the quit question with a constant yes, consulting no state.
 */
#include "platform/core/QuitPolicy.h"

namespace fl {

bool GameCanQuitItself() { return true; }

}  // namespace fl
