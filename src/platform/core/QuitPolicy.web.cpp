/*
 * Negates the page check on each call: in a browser, false.
 */
#include "platform/core/QuitPolicy.h"

#include "platform/core/WebPage.h"

namespace fl {

bool GameCanQuitItself() { return !WebPage::InBrowser(); }

}  // namespace fl
