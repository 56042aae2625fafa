/*
 * Screens each link before the system sees it, then records it and passes it on. Open uses the
 * runtime's handler if there is one; that path and the fallback both go through Accept, which
 * relies on IsAllowed. AddTo registers the handler and exposes its opened links as runtime state.
 */
#include "platform/net/LinkHandler.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Runtime.h"

namespace fl {

namespace {
constexpr std::size_t kMaxLinkLength = 4096;
const char* const kSchemes[] = {"http", "https", "market", "amzn", "itms-apps", "itms", "ms-windows-store"};
}  // namespace

bool LinkHandler::IsAllowed(const std::string& url) {
  if (url.empty() || url.size() > kMaxLinkLength) return false;
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters in a link
  std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const char* s : kSchemes)
    if (scheme == s) return url.compare(colon, 3, "://") == 0 || scheme == "market";
  return false;
}

namespace {

// The allow-list and the log line every link goes through, opened or only checked.
bool Accept(Runtime& rt, const std::string& url) {
  if (!LinkHandler::IsAllowed(url)) {
    rt.Log().Warning("refused to open a link that is not a web or store link");
    return false;
  }
  rt.Log().Info("open link: " + url);
  return true;
}

}  // namespace

bool LinkHandler::Open(Runtime& rt, const std::string& url) {
  if (auto* h = rt.Module<LinkHandler>()) return h->OpenLink(rt, url);
  return Accept(rt, url);
}

bool LinkHandler::OpenLink(Runtime& rt, const std::string& url) {
  if (!Accept(rt, url)) return false;
  // Recorded before the headless return, so a headless run lists the link too.
  opened_.push_back(url);
  if (headless_) return true;
  return OpenWithSystem(rt, url);
}

LinkHandler& LinkHandler::AddTo(Runtime& rt, bool headless) {
  auto* h = rt.AddModule(std::make_unique<LinkHandler>(headless));
  // The lambda holds a bare pointer, so it must not run after the module is destroyed.
  rt.AddStateProvider("LinkHandler", [h] { return Json{{"opened", h->Opened()}}; });
  return *h;
}

}  // namespace fl
