// The promotion server's address in a web page: the development server's addresses move onto
// the page's origin, every other address (and every address outside a page) stays as written.

#include <gtest/gtest.h>

#include "promo/PromoAddress.h"
#include "promo/ZPX_Manager.h"

namespace {

TEST(PromoAddressTest, OnlyTheDevelopmentServerMovesOntoThePage) {
  EXPECT_EQ(PromoAddress::DevelopmentOrigin(), "http://127.0.0.1:8642");
  const std::string page = "https://games.example.org:8443";
  const struct {
    const char* url;
    std::string pageOrigin;
    std::string expected;
  } cases[] = {
      {ZPX_Manager::kDefaultFeedURL, page, page + "/ad/1.json"},
      {"http://127.0.0.1:8642/img/racer_main.png?1500", page, page + "/img/racer_main.png?1500"},
      {"http://127.0.0.1:8642?x", page, page + "?x"},
      // Outside a web page nothing moves.
      {ZPX_Manager::kDefaultFeedURL, "", ZPX_Manager::kDefaultFeedURL},
      // Another server, another port, a longer port, another scheme, a file: all left alone.
      {"https://cdn.example.com/img/a.png", page, "https://cdn.example.com/img/a.png"},
      {"http://127.0.0.1:8643/ad/1.json", page, "http://127.0.0.1:8643/ad/1.json"},
      {"http://127.0.0.1:86420/ad/1.json", page, "http://127.0.0.1:86420/ad/1.json"},
      {"https://127.0.0.1:8642/ad/1.json", page, "https://127.0.0.1:8642/ad/1.json"},
      {"http://127.0.0.1:8642", page, "http://127.0.0.1:8642"},
      {"file:///data/promo/a.png", page, "file:///data/promo/a.png"},
      // A look-alike host that only starts with the development origin.
      {"http://127.0.0.1:8642.evil.example/ad/1.json", page, "http://127.0.0.1:8642.evil.example/ad/1.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " on [" + c.pageOrigin + "]");
    EXPECT_EQ(PromoAddress::OnPage(c.url, c.pageOrigin), c.expected);
  }
}

TEST(PromoAddressTest, ADesktopGameKeepsTheAddressesAsWritten) {
  EXPECT_EQ(PromoAddress::ForThisGame(ZPX_Manager::kDefaultFeedURL), ZPX_Manager::kDefaultFeedURL);
}

}  // namespace
