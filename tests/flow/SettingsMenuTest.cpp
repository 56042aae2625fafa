// The settings screen: its buttons change the settings, put them into effect at once (mixer,
// input) and save them; the value labels follow; the pages switch; the main scene's buttons
// all name operations the screen has.

#include <gtest/gtest.h>

#include <fstream>

#include "flow/SettingsMenu.h"
#include "flow/SettingsService.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/ClassInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/PressBinding.h"
#include "platform/ui/UILabel.h"
#include "support/TestRuntime.h"
#include "timetrial/GhostRace.h"

namespace fltest {
namespace {

// Runs the settings screen on a small object tree built from JSON, with real audio, input and
// settings modules behind it. Press fires a screen method by name, as a button would, and steps a
// frame; the tests then read the labels, the modules and the saved file. Labels start as "?", so a
// proper value proves the screen wrote it. The last test needs no runtime: it checks the method
// names in the shipped main scene against those the class registers.
fl::Json Value(const char* name) {
  return {{"name", name}, {"components", {{{"type", "UILabel"}, {"text", "?"}}}}};
}

class SettingsMenuTest : public ::testing::Test {
 protected:
  SettingsMenuTest() : file(t.PlayerDir() / "config" / "settings.toml") {
    // Added before the settings service, so the mixer is there to receive the starting volumes.
    fl::AddAudioModule(t.rt(), true);
    fl::Settings start;
    // Differs from the default of 1.0, so a test can tell the starting settings from untouched
    // ones.
    start.musicVolume = 0.5f;
    AddSettingsService(t.rt(), start, file);
    // The screen starts hidden, as does its controls page. Reference paths are relative to the
    // Settings object: "../" reaches its sibling MainMenu, "./" its own children.
    fl::Json settings = {
        {"name", "Settings"},
        {"active", false},
        {"components",
         {{{"type", "SettingsMenu"},
           {"mainMenu", "../MainMenu"},
           {"settingsPage", "./Page"},
           {"controlsPage", "./Controls"},
           {"musicValue", "./Page/Music"},
           {"effectsValue", "./Page/Effects"},
           {"fullscreenValue", "./Page/Fullscreen"},
           {"windowSizeValue", "./Page/Size"},
           {"touchValue", "./Page/Touch"},
           {"tiltValue", "./Page/Tilt"},
           {"ghostValue", "./Page/Ghost"}}}},
        {"children",
         fl::Json::array(
             {fl::Json{{"name", "Page"},
                       {"children",
                        fl::Json::array({Value("Music"), Value("Effects"), Value("Fullscreen"), Value("Size"),
                                         Value("Touch"), Value("Tilt"), Value("Ghost")})}},
              fl::Json{{"name", "Controls"}, {"active", false}}})}};
    t.Build({{"name", "GUI"}, {"children", fl::Json::array({fl::Json{{"name", "MainMenu"}}, settings})}});
  }
  // Also works while the screen is hidden, which Open depends on.
  void Press(const std::string& method) {
    fl::PressBinding{"GUI/Settings", method, nullptr}.Fire(t.rt());
    t.Frames(1);
  }
  // FindAny reaches hidden objects too. A wrong path gives "(missing)", which reads clearly in a
  // failed comparison, but an object without a UILabel is not guarded against.
  std::string Text(const std::string& path) {
    fl::SceneObject* o = t->FindAny(path);
    return o ? o->GetComponent<fl::UILabel>()->Text() : "(missing)";
  }
  // Asks about the whole chain of parents, so a page inside a closed screen counts as inactive.
  bool Active(const std::string& path) {
    fl::SceneObject* o = t->FindAny(path);
    return o && o->ActiveInHierarchy();
  }
  const fl::Settings& Current() { return t->Module<SettingsService>()->Current(); }

  // Must stay declared before file, whose initialiser calls t.PlayerDir(); members are initialised
  // in declaration order.
  TestRuntime t;
  std::filesystem::path file;
};

TEST_F(SettingsMenuTest, OpensFromTheMainMenuShowingTheCurrentValues) {
  Press("Open");
  EXPECT_TRUE(Active("GUI/Settings/Page"));
  EXPECT_FALSE(Active("GUI/MainMenu"));
  EXPECT_FALSE(Active("GUI/Settings/Controls"));
  EXPECT_EQ(Text("GUI/Settings/Page/Music"), "50%");
  EXPECT_EQ(Text("GUI/Settings/Page/Effects"), "100%");
  EXPECT_EQ(Text("GUI/Settings/Page/Fullscreen"), "OFF");
  EXPECT_EQ(Text("GUI/Settings/Page/Size"), "1280 x 720");
  EXPECT_EQ(Text("GUI/Settings/Page/Tilt"), "1.00x");
  EXPECT_EQ(Text("GUI/Settings/Page/Ghost"), "ON");

  Press("ShowControls");
  EXPECT_TRUE(Active("GUI/Settings/Controls"));
  EXPECT_FALSE(Active("GUI/Settings/Page"));
  Press("HideControls");
  EXPECT_TRUE(Active("GUI/Settings/Page"));
  Press("Close");
  EXPECT_FALSE(Active("GUI/Settings"));
  EXPECT_TRUE(Active("GUI/MainMenu"));
}

TEST_F(SettingsMenuTest, AChangeAppliesAtOnceAndIsSaved) {
  Press("Open");
  fl::AudioMixer* mixer = t->Module<fl::AudioMixer>();
  ASSERT_NE(mixer, nullptr);
  EXPECT_FLOAT_EQ(mixer->GroupVolume(fl::AudioGroup::Music), 0.5f);  // applied when added

  Press("MusicDown");
  Press("MusicDown");
  Press("EffectsDown");
  // Steps of 0.1: music goes 0.5, 0.4, 0.3 and effects 1.0 to 0.9. Repeated float subtraction
  // drifts slightly, hence the tolerance.
  EXPECT_NEAR(mixer->GroupVolume(fl::AudioGroup::Music), 0.3f, 1e-5);
  EXPECT_NEAR(mixer->GroupVolume(fl::AudioGroup::Effects), 0.9f, 1e-5);
  EXPECT_EQ(Text("GUI/Settings/Page/Music"), "30%");

  Press("TiltUp");
  EXPECT_FLOAT_EQ(t->GetInput().TiltScale(), 1.25f);
  // The scale applies when the value is read: -0.4 times 1.25 gives -0.5.
  t->GetInput().SetAcceleration({-0.4f, -1, 0});
  EXPECT_FLOAT_EQ(t->GetInput().Acceleration().x, -0.5f);

  Press("ToggleTouch");
  EXPECT_TRUE(t->GetInput().TouchSupported());
  EXPECT_EQ(Text("GUI/Settings/Page/Touch"), "ON");

  // Joins after the settings were first applied, so the toggle has to reach a module that was not
  // there at the start.
  GhostRace& ghost = AddGhostRace(t.rt());
  Press("ToggleGhost");
  EXPECT_FALSE(ghost.Shown());
  EXPECT_EQ(Text("GUI/Settings/Page/Ghost"), "OFF");

  // Read back from disk and not from Current, so it proves the changes were written.
  fl::Settings saved = fl::Settings::Load(file, nullptr);
  EXPECT_NEAR(saved.musicVolume, 0.3f, 1e-5);
  EXPECT_NEAR(saved.effectsVolume, 0.9f, 1e-5);
  EXPECT_FLOAT_EQ(saved.tiltSensitivity, 1.25f);
  EXPECT_TRUE(saved.touchControls);
  EXPECT_FALSE(saved.ghost);

  Press("ResetDefaults");
  // Reset means the built-in defaults, not the values the service started with, so music ends at
  // 1.0 and not 0.5.
  EXPECT_EQ(fl::Settings::Load(file, nullptr), fl::Settings{});
  EXPECT_FALSE(t->GetInput().TouchSupported());
  EXPECT_TRUE(ghost.Shown());
  EXPECT_FLOAT_EQ(mixer->GroupVolume(fl::AudioGroup::Music), 1.0f);
}

TEST_F(SettingsMenuTest, ValuesStopAtTheirEnds) {
  Press("Open");
  // Five steps take music from 0.5 to 1.0; the other ten push against the end. Tilt would likewise
  // fall from 1.0 to -2.75 in steps of 0.25 if nothing stopped it.
  for (int i = 0; i < 15; ++i) Press("MusicUp");
  for (int i = 0; i < 15; ++i) Press("TiltDown");
  EXPECT_FLOAT_EQ(Current().musicVolume, 1.0f);
  EXPECT_FLOAT_EQ(Current().tiltSensitivity, fl::Settings::kMinTilt);
  EXPECT_EQ(Text("GUI/Settings/Page/Music"), "100%");
}

TEST_F(SettingsMenuTest, WindowSizeCyclesThroughTheOfferedSizes) {
  Press("Open");
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Press("NextWindowSize");
    seen.push_back(Text("GUI/Settings/Page/Size"));
  }
  // The fourth press returns to the starting 1280 x 720, which shows the list wraps and holds four
  // sizes.
  EXPECT_EQ(seen, (std::vector<std::string>{"1600 x 900", "1920 x 1080", "960 x 540", "1280 x 720"}));
}

TEST(SettingsMenuData, MainSceneButtonsNameOperationsOfTheScreen) {
  std::ifstream in(std::filesystem::path(FLIPLINE_SOURCE_DATA_DIR) / "scenes" / "Main.json");
  fl::Json scene = fl::Json::parse(in);
  const auto& methods = fl::ClassOf<SettingsMenu>().methods;
  int bindings = 0;
  // A std::function because the lambda calls itself. It goes on into the children of a matching
  // node, so bindings are found at any depth.
  std::function<void(const fl::Json&)> walk = [&](const fl::Json& node) {
    if (node.is_object()) {
      if (node.contains("object") && node.contains("method") && node["object"] == "GUI/Settings") {
        ++bindings;
        EXPECT_TRUE(methods.count(node["method"].get<std::string>())) << node["method"];
      }
      for (const auto& [k, v] : node.items()) walk(v);
    } else if (node.is_array()) {
      for (const auto& v : node) walk(v);
    }
  };
  walk(scene);
  // Without a lower bound the test would pass on nothing if the object path in the scene changed
  // and no binding matched.
  EXPECT_GE(bindings, 14);  // every button of both pages and the main menu's
}

}  // namespace
}  // namespace fltest
