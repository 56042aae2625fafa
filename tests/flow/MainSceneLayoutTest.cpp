// The single-scene screens on a landscape window and on phones held upright: every button and
// text of each screen lies inside the window, and in a level the score sits under no button.
// The head-up display's texts grow with the window as its buttons do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/BodyTrigger.h"
#include "platform/render/Display.h"
#include "platform/render/ScreenText.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITexture.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

bool Overlap(const fl::Rect& a, const fl::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const fl::Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + "]";
}

const char* const kScreens[] = {"GameOverScreen", "MainMenu",  "LevelSelect",
                                "LoadScreen",     "WinScreen", "Settings"};

// The main scene on a headless screen of a size, with level 1 placed into it when asked.
struct MainScene {
  MainScene(int w, int h, bool level) {
    display = &fl::AddDisplayModule(t.rt(), {.headless = true, .width = w, .height = h});
    t->LoadSceneNow(t->Build().IndexOf("Main"));
    t.Frames(1);
    if (level) {
      t->Instantiate("Level1", {}, fl::Quaternion::Identity());
      t.Frames(2);
    }
  }
  // Only these of the menus' screens (and pages, paths below GUI) are up.
  void Show(const std::vector<std::string>& paths) {
    for (const char* s : kScreens) t->FindAny(std::string("GUI/") + s)->SetActive(false);
    for (const std::string& p : paths) t->FindAny("GUI/" + p)->SetActive(true);
    t.Frames(1);
  }
  fl::ScreenText* Text(const char* name) {
    fl::SceneObject* o = t->Find(name);
    return o ? o->GetComponent<fl::ScreenText>() : nullptr;
  }
  TestRuntime t;
  fl::Display* display = nullptr;
};

struct Screen {
  const char* name;
  bool level;                      // level 1 is placed: its head-up display is up
  std::vector<std::string> shown;  // below GUI
};

const std::vector<Screen> kCases = {
    {"main menu", false, {"MainMenu"}},
    {"level select 1", false, {"LevelSelect"}},
    {"level select 2", false, {"LevelSelect", "LevelSelect/Page2"}},
    {"level select 3", false, {"LevelSelect", "LevelSelect/Page3"}},
    {"settings", false, {"Settings"}},
    {"controls", false, {"Settings", "Settings/Controls"}},
    {"loading", false, {"LoadScreen"}},
    {"riding", true, {}},
    {"crashed", true, {"GameOverScreen"}},
    {"level complete", true, {"WinScreen"}},
};

TEST(MainSceneLayoutTest, EveryScreenFitsTheWindowAndNothingCoversTheScore) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1280, 720}, Size{720, 1280}, Size{390, 844}}) {
    const std::string sizeName = std::to_string(size.w) + "x" + std::to_string(size.h);
    MainScene menus(size.w, size.h, false), level(size.w, size.h, true);
    for (const Screen& c : kCases) {
      SCOPED_TRACE(sizeName + " " + c.name);
      MainScene& s = c.level ? level : menus;
      std::vector<std::string> shown = c.shown;
      s.Show(shown);
      if (c.name == std::string("level select 2") || c.name == std::string("level select 3"))
        s.t->FindAny("GUI/LevelSelect/Page1")->SetActive(false);
      if (c.name == std::string("controls")) s.t->FindAny("GUI/Settings/Page")->SetActive(false);
      fl::ScreenText* crash = c.level ? s.Text("crash text") : nullptr;
      if (crash) {
        // The longest of the crash texts.
        crash->SetText(BodyTrigger::CrashMessage(true, true));
        crash->SetEnabled(c.name == std::string("crashed"));
      }
      if (fl::ScreenText* win = c.level ? s.Text("win text") : nullptr)
        win->SetEnabled(c.name == std::string("level complete"));
      s.t.Frames(1);

      const fl::Rect window{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};
      auto inside = [&](const fl::Rect& r) {
        return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= window.width + 0.5f &&
               r.y + r.height <= window.height + 0.5f;
      };
      std::vector<std::pair<std::string, fl::Rect>> buttons;
      int widgets = 0;
      for (fl::UIWidget* w : s.display->Lists().WidgetsInDrawOrder()) {
        const std::string name = w->Object().Name();
        if (name == "Dim") continue;  // shades the whole window and past it on purpose
        ++widgets;
        if (auto* label = dynamic_cast<fl::UILabel*>(w)) {
          if (label->text.empty()) continue;
          const fl::Rect r = s.display->TextRect(*label);
          EXPECT_TRUE(inside(r)) << name << " \"" << label->text << "\" at " << Describe(r);
          continue;
        }
        const fl::Rect r = w->ScreenRect();
        EXPECT_TRUE(inside(r)) << name << " at " << Describe(r);
        auto* t = dynamic_cast<fl::UITexture*>(w);
        if (t && !t->onPress.empty() && t->Tint().a > 0) buttons.push_back({name, r});
      }
      EXPECT_GT(widgets, 0);
      if (c.name != std::string("loading")) {
        EXPECT_FALSE(buttons.empty());
      }

      if (!c.level) continue;
      for (const char* textName : {"score text", "crash text", "win text"}) {
        fl::ScreenText* text = s.Text(textName);
        ASSERT_NE(text, nullptr) << textName;
        if (!text->IsActiveAndEnabled()) continue;
        const fl::Rect r = s.display->TextRect(*text);
        EXPECT_GT(r.width, 0) << textName;
        EXPECT_TRUE(inside(r)) << textName << " at " << Describe(r);
      }
      fl::ScreenText* score = s.Text("score text");
      score->SetText("SCORE : 123456");  // room for a long run's score
      const fl::Rect r = s.display->TextRect(*score);
      for (const auto& [name, b] : buttons)
        EXPECT_FALSE(Overlap(r, b)) << name << " at " << Describe(b) << " covers the score at "
                                    << Describe(r);
      score->SetText("SCORE : 0");
    }
  }
}

// The score grows with the window as the menu and restart buttons do: its height keeps the same
// share of the buttons' height from a small window to a large one.
TEST(MainSceneLayoutTest, TheHeadUpDisplaysTextGrowsWithTheWindow) {
  struct Size {
    int w, h;
  };
  float lastHeight = 0, firstShare = 0;
  for (Size size : {Size{960, 540}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    MainScene s(size.w, size.h, true);
    s.Show({});
    fl::ScreenText* score = s.Text("score text");
    ASSERT_NE(score, nullptr);
    const fl::Rect text = s.display->TextRect(*score);
    const fl::Rect button = s.t->Find("RestartButton")->GetComponent<fl::UITexture>()->ScreenRect();
    EXPECT_GT(text.height, lastHeight);
    const float share = text.height / button.height;
    if (firstShare == 0) firstShare = share;
    EXPECT_NEAR(share, firstShare, firstShare * 0.12f);
    lastHeight = text.height;
  }
}

}  // namespace
}  // namespace fltest
