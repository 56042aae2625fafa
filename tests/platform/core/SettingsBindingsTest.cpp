// The bindings in the settings file: they read back as saved (a conflict resolved on the way
// included), a file from before them gives the defaults, and each kind of damage puts that action
// alone back to its default with a warning that names it.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/DebugLog.h"
#include "platform/core/Settings.h"
#include "support/EngineTestRuntime.h"

namespace {

using fl::Action;
using fl::KeyCode;

class SettingsBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fltest::MakeTempDir("bindings");
    log_.SetPrintLevel(fl::LogLevel::Off);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path File() const { return dir_ / "settings.toml"; }
  fl::Settings LoadText(const std::string& text) {
    std::ofstream(File(), std::ios::trunc) << text;
    log_.Clear();
    return fl::Settings::Load(File(), &log_);
  }
  std::string Warnings() const {
    std::string all;
    for (const auto& line : log_.Lines())
      if (line.level == fl::LogLevel::Warning) all += line.text + "\n";
    return all;
  }
  std::filesystem::path dir_;
  fl::DebugLog log_;
};

TEST_F(SettingsBindingsTest, RebindingsReadBackAsSaved) {
  fl::Settings s;
  s.musicVolume = 0.4f;
  // W goes to restart: the throttle loses it; the brake gets Q beside its arrow, and the
  // controller's A; LB takes over the throttle from X.
  ASSERT_TRUE(s.bindings.SetKey(Action::Restart, 0, KeyCode::W).done);
  ASSERT_TRUE(s.bindings.SetKey(Action::Brake, 1, KeyCode::Q).done);
  ASSERT_TRUE(s.bindings.SetButton(Action::Brake, 0).done);
  ASSERT_TRUE(s.bindings.SetButton(Action::Throttle, 4).done);
  ASSERT_TRUE(s.Save(File(), &log_));

  std::ifstream in(File());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[bindings.restart]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"W\""), std::string::npos) << text;

  fl::Settings back = fl::Settings::Load(File(), &log_);
  EXPECT_EQ(back, s);
  EXPECT_EQ(back.bindings.Of(Action::Throttle), (fl::ActionBinding{{KeyCode::UpArrow, KeyCode::None}, 4}));
  EXPECT_EQ(back.bindings.Of(Action::Restart), (fl::ActionBinding{{KeyCode::W, KeyCode::None}, 6}));
  EXPECT_EQ(back.bindings.Of(Action::Brake), (fl::ActionBinding{{KeyCode::DownArrow, KeyCode::Q}, 0}));
  EXPECT_EQ(Warnings(), "");
}

TEST_F(SettingsBindingsTest, AFileWithoutBindingsGivesTheDefaults) {
  fl::Settings s = LoadText("[audio]\nmusic = 0.5\n");
  EXPECT_EQ(s.bindings, fl::Bindings::Defaults());
  EXPECT_EQ(Warnings(), "");
  // Parts left out keep their defaults: keys alone, a button alone, no keys at all.
  s = LoadText(
      "[bindings.throttle]\nkeys = [\"E\"]\n[bindings.brake]\nbutton = 5\n[bindings.restart]\nkeys = []\n");
  EXPECT_EQ(s.bindings.Of(Action::Throttle), (fl::ActionBinding{{KeyCode::E, KeyCode::None}, 2}));
  EXPECT_EQ(s.bindings.Of(Action::Brake), (fl::ActionBinding{{KeyCode::DownArrow, KeyCode::S}, 5}));
  EXPECT_EQ(s.bindings.Of(Action::Restart), (fl::ActionBinding{{KeyCode::None, KeyCode::None}, 6}));
  EXPECT_EQ(Warnings(), "");
}

TEST_F(SettingsBindingsTest, ADamagedBindingFallsBackToItsDefaultWithAWarning) {
  struct Case {
    const char* binding;  // the [bindings.brake] table's lines
    const char* why;      // part of the warning
  };
  const Case cases[] = {
      {"keys = [\"Jump\"]", "there is no key \"Jump\""},
      {"keys = [\"Escape\"]", "Escape is kept for going back"},
      {"keys = [\"F12\", \"Q\"]", "F12 is kept for the screenshot"},
      {"keys = [\"Q\", \"P\"]", "P is kept for"},
      {"keys = [\"Tab\"]", "Tab is kept for the menus"},
      {"keys = [\"Return\"]", "Return is kept for the menus"},
      {"keys = \"Q\"", "not a list of key names"},
      {"keys = [3]", "not a list of key names"},
      {"keys = [\"Q\", \"E\", \"F\"]", "more than 2 keys"},
      {"keys = [\"Q\", \"Q\"]", "Q is named twice"},
      {"button = 20", "not a controller button"},
      {"button = -2", "not a controller button"},
      {"button = \"A\"", "not a controller button"},
      {"button = 1.5", "not a controller button"},
  };
  for (const Case& c : cases) {
    fl::Settings s = LoadText(std::string("[audio]\nmusic = 0.5\n[bindings.throttle]\nkeys = [\"E\"]\n"
                                          "[bindings.brake]\n") +
                              c.binding + "\n");
    EXPECT_EQ(s.bindings.Of(Action::Brake), fl::Bindings::Defaults().Of(Action::Brake)) << c.binding;
    // The rest of the file stands.
    EXPECT_EQ(s.bindings.Of(Action::Throttle).keys[0], KeyCode::E) << c.binding;
    EXPECT_FLOAT_EQ(s.musicVolume, 0.5f) << c.binding;
    const std::string warnings = Warnings();
    EXPECT_NE(warnings.find("\"brake\" is damaged"), std::string::npos) << c.binding << "\n" << warnings;
    EXPECT_NE(warnings.find(c.why), std::string::npos) << c.binding << "\n" << warnings;
  }

  // A binding that is not a table, an action the game has not, and bindings that are not a table.
  fl::Settings s = LoadText("[bindings]\nbrake = \"Q\"\njump = { keys = [\"J\"] }\n");
  EXPECT_EQ(s.bindings, fl::Bindings::Defaults());
  EXPECT_NE(Warnings().find("\"brake\" is damaged"), std::string::npos) << Warnings();
  EXPECT_NE(Warnings().find("no action \"jump\""), std::string::npos) << Warnings();
  s = LoadText("bindings = 3\n");
  EXPECT_EQ(s.bindings, fl::Bindings::Defaults());
  EXPECT_NE(Warnings().find("\"bindings\" is not a table"), std::string::npos) << Warnings();
}

TEST_F(SettingsBindingsTest, AKeyBoundTwiceInTheFileStaysWithTheFirstAction) {
  // The restart's R is given to the throttle by hand, and the throttle's X to the restart.
  fl::Settings s = LoadText(
      "[bindings.throttle]\nkeys = [\"UpArrow\", \"R\"]\n[bindings.restart]\nkeys = [\"R\"]\nbutton = 2\n");
  EXPECT_EQ(s.bindings.Of(Action::Throttle), (fl::ActionBinding{{KeyCode::UpArrow, KeyCode::R}, 2}));
  EXPECT_EQ(s.bindings.Of(Action::Restart), (fl::ActionBinding{{KeyCode::None, KeyCode::None}, -1}));
  EXPECT_NE(Warnings().find("bound to two actions"), std::string::npos) << Warnings();
}

}  // namespace
