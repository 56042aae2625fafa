#pragma once
// Where the game reaches the promotion server. The scenes and the default name the development
// promotion server on this machine (http://127.0.0.1:8642), which is right on a desktop and for
// the headless runs. A game in a web page asks the page's own server instead, which passes the
// promotion paths on to the promotion server: in a page on a phone, 127.0.0.1 is the phone.

#include <string>

class PromoAddress {
 public:
  // The origin of the development promotion server, "http://127.0.0.1:8642".
  static std::string DevelopmentOrigin();

  // url moved onto pageOrigin when it is on the development promotion server; anything else (and
  // everything when pageOrigin is empty, as outside a web page) is returned as it is.
  static std::string OnPage(const std::string& url, const std::string& pageOrigin);

  // OnPage with the origin of the page the game runs in, if any.
  static std::string ForThisGame(const std::string& url);
};
