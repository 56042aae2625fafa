#pragma once
// The engine's web requests as a module: it owns the WebClient and moves every transfer on once a
// frame, after the frame hooks, so a task waiting for a request resumes in the same frame as the
// request finishes.

#include <memory>
#include <string>

#include "platform/core/EngineModule.h"
#include "platform/core/Task.h"
#include "platform/net/WebClient.h"

namespace fl {

class Runtime;

class WebModule : public EngineModule {
 public:
  WebClient& Client() { return client_; }
  std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& opts = {}) {
    return client_.Get(url, opts);
  }
  void AfterUpdate(Runtime&) override { client_.Poll(); }

 private:
  WebClient client_;
};

// The runtime's web module, added the first time it is asked for.
WebModule& AddWebModule(Runtime& rt);

// co_await WaitFor(request): resumes in the first frame in which the request is done. The wait
// holds its own reference, so the request stays readable after the wait whatever the caller does.
inline Until WaitFor(std::shared_ptr<WebRequest> request) {
  return Until([request = std::move(request)] { return !request || request->IsDone(); });
}

}  // namespace fl
