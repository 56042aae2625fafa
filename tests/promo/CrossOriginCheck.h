#pragma once
// What a web page on another origin needs from a promotion server: every answer to a GET (an
// error too) allows any origin, and a preflight is answered with the methods allowed.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

namespace fltest {

inline void ExpectOpenToOtherOrigins(int port) {
  httplib::Client client("127.0.0.1", port);
  const httplib::Headers page = {{"Origin", "http://game.example:8080"}};
  for (const auto& [path, status] : {std::pair{"/ad/1.json", 200}, std::pair{"/img/racer_main.png", 200},
                                     std::pair{"/img/none.png", 404}}) {
    SCOPED_TRACE(path);
    const auto r = client.Get(path, page);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, status);
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
  }
  const httplib::Headers preflight = {{"Origin", "http://game.example:8080"},
                                      {"Access-Control-Request-Method", "GET"},
                                      {"Access-Control-Request-Headers", "range"}};
  const auto r = client.Options("/ad/1.json", preflight);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->status == 200 || r->status == 204) << r->status;
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(r->get_header_value("Access-Control-Allow-Methods").find("GET"), std::string::npos);
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Headers"), "*");
  EXPECT_TRUE(r->body.empty());
}

}  // namespace fltest
