/*
 * Checks how the game's settings are saved, loaded and located, using files in a temporary folder
 * that each test gets anew and removes afterwards. A test puts TOML text in place with Write, or
 * calls Save, then looks at the loaded values and at the warnings kept in the log. File() sits
 * below a subfolder that the fixture does not make, so a missing file is the starting state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/DebugLog.h"
#include "platform/core/Settings.h"
#include "support/EngineTestRuntime.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fltest::MakeTempDir("settings");
    // Turns off printing only: Lines() must still collect the warnings, since Warned searches
    // them.
    log_.SetPrintLevel(fl::LogLevel::Off);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path File() const { return dir_ / "flipline" / "settings.toml"; }
  void Write(const std::string& text) {
    std::filesystem::create_directories(File().parent_path());
    // The unnamed stream closes at the end of this statement, so the text is on disk before a test
    // loads it, and a second Write replaces the first.
    std::ofstream(File()) << text;
  }
  bool Warned(const std::string& part) const {
    for (const auto& line : log_.Lines())
      if (line.level == fl::LogLevel::Warning && line.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::filesystem::path dir_;
  fl::DebugLog log_;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaultsQuietly) {
  fl::Settings s = fl::Settings::Load(File(), &log_);
  EXPECT_EQ(s, fl::Settings{});
  // Spelled out because comparing with Settings{} alone would still pass if a default were
  // changed.
  EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);
  EXPECT_FLOAT_EQ(s.tiltSensitivity, 1.0f);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_FALSE(s.touchControls);
  EXPECT_TRUE(s.ghost);
  EXPECT_EQ(s.windowWidth, 1280);
  EXPECT_EQ(s.windowHeight, 720);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SettingsTest, SavedSettingsReadBackTheSame) {
  fl::Settings s;
  s.musicVolume = 0.3f;
  s.effectsVolume = 0.0f;
  s.fullscreen = true;
  s.windowWidth = 1600;
  s.windowHeight = 900;
  s.touchControls = true;
  s.tiltSensitivity = 1.75f;
  s.ghost = false;
  ASSERT_TRUE(s.Save(File(), &log_));  // makes the folder
  fl::Settings back = fl::Settings::Load(File(), &log_);
  EXPECT_NEAR(back.musicVolume, 0.3f, 1e-6);
  // 0.3 has no exact binary form, so it is checked with a tolerance and then evened out, leaving
  // the exact comparison to cover the other fields.
  back.musicVolume = s.musicVolume;
  EXPECT_EQ(back, s);
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp"));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SettingsTest, DamagedFileFallsBackToDefaultsWithAWarning) {
  for (const char* text : {"[audio\nmusic = 0.5\n", "music = = 1", "\x01\x02\xff garbage"}) {
    // Without this, the warning from the previous text would satisfy Warned for the next one.
    log_.Clear();
    Write(text);
    EXPECT_EQ(fl::Settings::Load(File(), &log_), fl::Settings{}) << text;
    EXPECT_TRUE(Warned("damaged")) << text;
  }
}

TEST_F(SettingsTest, WrongKindsKeepTheirDefaultAndRangesAreEnforced) {
  Write(
      "[audio]\nmusic = \"loud\"\neffects = 4\n"
      "[window]\nfullscreen = 1\nwidth = 10\nheight = 99999\n"
      "[controls]\ntouch = true\ntilt_sensitivity = -2.0\n"
      "[race]\nghost = \"no\"\n");
  fl::Settings s = fl::Settings::Load(File(), &log_);
  EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);    // wrong kind: default
  EXPECT_FLOAT_EQ(s.effectsVolume, 1.0f);  // whole number read, brought down to 1
  // The integer 1 is not taken as true.
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(s.windowWidth, fl::Settings::kMinWidth);
  EXPECT_EQ(s.windowHeight, fl::Settings::kMaxSide);
  EXPECT_TRUE(s.touchControls);
  EXPECT_FLOAT_EQ(s.tiltSensitivity, fl::Settings::kMinTilt);
  EXPECT_TRUE(Warned("\"music\" has the wrong kind"));
  EXPECT_TRUE(Warned("\"fullscreen\" has the wrong kind"));
  EXPECT_TRUE(s.ghost);
  EXPECT_TRUE(Warned("\"ghost\" has the wrong kind"));
  EXPECT_TRUE(Warned("out of range"));
}

TEST_F(SettingsTest, DefaultPathFollowsTheConfigFolder) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate what getenv returned; afterwards the old pointers serve
  // only as null checks.
  std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(fl::Settings::DefaultPath(), "/tmp/cfg/flipline/settings.toml");
  // A relative folder is ignored, so the path falls back to .config under HOME.
  setenv("XDG_CONFIG_HOME", "relative/not/allowed", 1);
  setenv("HOME", "/home/rider", 1);
  EXPECT_EQ(fl::Settings::DefaultPath(), "/home/rider/.config/flipline/settings.toml");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(fl::Settings::DefaultPath(), "/home/rider/.config/flipline/settings.toml");
  // No else is needed, as the variable is already unset here.
  if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
  if (oldHome)
    setenv("HOME", keepHome.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(SettingsTest, SaveReportsAFolderItCannotWrite) {
  Write("");
  // A file where the folder should be.
  EXPECT_FALSE(fl::Settings{}.Save(File() / "settings.toml", &log_));
  EXPECT_TRUE(Warned("cannot"));
}

}  // namespace
