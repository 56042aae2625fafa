#include "promo/PromoAddress.h"

#include <string_view>

#include "platform/net/WebClient.h"
#include "promo/ZPX_Manager.h"

std::string PromoAddress::DevelopmentOrigin() {
  // The default feed address up to its path.
  const std::string_view feed = ZPX_Manager::kDefaultFeedURL;
  const std::size_t hostStart = feed.find("://") + 3;
  return std::string(feed.substr(0, feed.find('/', hostStart)));
}

std::string PromoAddress::OnPage(const std::string& url, const std::string& pageOrigin) {
  if (pageOrigin.empty()) return url;
  const std::string origin = DevelopmentOrigin();
  // The origin must end where the path (or query) begins: "http://127.0.0.1:86420/" is elsewhere.
  if (url.size() <= origin.size() || url.compare(0, origin.size(), origin) != 0) return url;
  const char next = url[origin.size()];
  if (next != '/' && next != '?' && next != '#') return url;
  return pageOrigin + url.substr(origin.size());
}

std::string PromoAddress::ForThisGame(const std::string& url) {
  return OnPage(url, fl::WebClient::PageOrigin());
}
