/*
 * Looks up an existing WebModule before adding one, so repeated callers share a WebClient.
 */
#include "platform/net/WebModule.h"

#include "platform/core/Runtime.h"

namespace fl {

WebModule& AddWebModule(Runtime& rt) {
  if (WebModule* existing = rt.Module<WebModule>()) return *existing;
  return *rt.AddModule(std::make_unique<WebModule>());
}

}  // namespace fl
