// The quit signals: which ones end the run between frames, and that the handlers the game found
// (an ignored hang-up under nohup, a window system's own) are left or given back as they were.

#include <gtest/gtest.h>

#include <csignal>

#include "platform/core/QuitSignals.h"

namespace {

using fl::QuitSignals;

void (*HandlerOf(int sig))(int) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler;
}

TEST(QuitSignalsTest, CaughtSignalsAreNotedNotObeyed) {
  struct Case {
    bool headless;
    int sig;
    bool caught;
  };
  for (const Case& c : {Case{true, SIGHUP, true}, Case{true, SIGINT, true}, Case{true, SIGTERM, true},
                        Case{false, SIGHUP, true}, Case{false, SIGINT, false}, Case{false, SIGTERM, false}}) {
    SCOPED_TRACE(std::string(QuitSignals::Name(c.sig)) + (c.headless ? " headless" : " windowed"));
    ASSERT_EQ(HandlerOf(c.sig), SIG_DFL);
    {
      QuitSignals signals(c.headless);
      EXPECT_EQ(signals.Catches(c.sig), c.caught);
      EXPECT_FALSE(signals.Raised());
      EXPECT_EQ(signals.Signal(), 0);
      if (c.caught) {
        // Would end this test program if it were not caught.
        ASSERT_EQ(std::raise(c.sig), 0);
        EXPECT_TRUE(signals.Raised());
        EXPECT_EQ(signals.Signal(), c.sig);
      } else {
        // Left alone for the window system to take.
        EXPECT_EQ(HandlerOf(c.sig), SIG_DFL);
      }
    }
    EXPECT_EQ(HandlerOf(c.sig), SIG_DFL) << "the handler found at the start is given back";
  }
}

TEST(QuitSignalsTest, AnIgnoredSignalStaysIgnoredAndANewRunStartsClear) {
  std::signal(SIGHUP, SIG_IGN);
  {
    QuitSignals signals(true);
    EXPECT_FALSE(signals.Catches(SIGHUP));
    EXPECT_TRUE(signals.Catches(SIGTERM));
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_FALSE(signals.Raised());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(signals.Raised());
  }
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  std::signal(SIGHUP, SIG_DFL);
  QuitSignals next(true);
  EXPECT_FALSE(next.Raised()) << "a signal of an earlier run does not end the next one";
}

}  // namespace
