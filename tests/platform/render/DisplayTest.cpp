// The display module: a small scene renders headless to the same picture every time, text is
// rendered once while it stays the same, and the timeline's screenshots write pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/input/InputTimeline.h"
#include "platform/render/Display.h"
#include "platform/render/ScreenText.h"
#include "platform/render/TextCache.h"
#include "platform/render/Texture.h"
#include "platform/ui/UITexture.h"
#include "support/EngineTestRuntime.h"

namespace {

// A small level: sky with hills, a ground strip, boxes and a wheel, a score text, a screen
// texture and a texture widget with a label.
fl::Json GoldenScene() {
  // Makes one child node whose only component is a MeshRenderer. The shape's own settings come in
  // as fields, taken by value, and the type is added to that copy before it is wrapped in the
  // components array.
  auto mesh = [](const char* name, fl::Json pos, fl::Json rot, fl::Json fields) {
    fields["type"] = "MeshRenderer";
    return fl::Json{
        {"name", name}, {"position", pos}, {"rotation", rot}, {"components", fl::Json::array({fields})}};
  };
  fl::Json ground = fl::Json::array();
  // Gives 41 points, x from -20 to 20 in steps of 1. The height waves by 0.6 around -1.2, and past
  // x = 6 it also climbs 0.15 per unit. At x = 10 that is -1.2 - 0.59 + 0.6, about -1.19. The
  // climb starts from zero at x = 6, so the strip has no step there.
  for (int i = 0; i <= 40; ++i) {
    float x = -20.0f + static_cast<float>(i);
    ground.push_back({x, -1.2f + 0.6f * std::sin(x * 0.45f) + (x > 6 ? 0.5f * (x - 6) * 0.3f : 0.0f)});
  }
  // Every value here is fixed, the sky's seed included, because the result is compared with a
  // stored picture. Moving a node or changing a colour calls for a new stored picture.
  return {{"name", "Level"},
          {"children",
           {{{"name", "Main Camera"},
             {"tag", "MainCamera"},
             {"position", {0, 1.5, -10}},
             {"rotation", {5, 0, 0}},
             {"components", fl::Json::array({{{"type", "Camera"}}, {{"type", "SkyBackdrop"}, {"seed", 4}}})}},
            mesh("Ground", {0, 0, 0}, {0, 0, 0},
                 {{"shape", "groundStrip"}, {"points", ground}, {"depth", 4}, {"color", {0.45, 0.36, 0.22}}}),
            mesh("Crate", {-3, 0.2, 0}, {15, 30, 0},
                 {{"shape", "box"}, {"size", {1.5, 1.5, 1.5}}, {"color", {0.8, 0.55, 0.25}}}),
            mesh("Ramp", {2, 0, 0}, {0, 0, 20},
                 {{"shape", "box"}, {"size", {3, 0.4, 2}}, {"color", {0.75, 0.2, 0.2}}}),
            mesh("Wheel", {5.5, 1.2, 0}, {90, 0, 0},
                 {{"shape", "cylinder"}, {"size", {1.2, 0.4, 1.2}}, {"color", {0.15, 0.15, 0.18}}}),
            mesh("Ball", {-6.5, 0.6, 0.5}, {0, 0, 0},
                 {{"shape", "sphere"}, {"size", {1, 1, 1}}, {"color", {0.3, 0.5, 0.9}}}),
            {{"name", "score text"},
             {"components", fl::Json::array({{{"type", "ScreenText"},
                                              {"text", "SCORE : 1250"},
                                              {"fontSize", 22},
                                              {"bold", true},
                                              {"anchor", {0, 1}},
                                              {"pivot", {0, 1}},
                                              {"pixelOffset", {12, -10}},
                                              {"alignment", "left"}}})}},
            {{"name", "crash text"},
             {"components",
              fl::Json::array({{{"type", "ScreenText"},
                                {"text", "PRESS 'C' TO GO TO LAST CHECKPOINT \n PRESS 'R' TO RESTART"},
                                {"fontSize", 16},
                                {"color", {1, 0.9, 0.2}},
                                {"anchor", {0.5, 0.72}}}})}},
            {{"name", "undo"},
             {"components", fl::Json::array({{{"type", "ScreenTexture"},
                                              {"texture", "textures/display_badge.png"},
                                              {"anchor", {1, 1}},
                                              {"pixelInset", {-76, -44, 64, 32}}}})}},
            {{"name", "GUI"},
             {"components", fl::Json::array({{{"type", "UICanvas"}, {"referenceResolution", {480, 270}}}})},
             {"children",
              {{{"name", "Play"},
                {"components", fl::Json::array({{{"type", "UITexture"},
                                                 {"texture", "textures/display_badge.png"},
                                                 {"anchor", {0.5, 0}},
                                                 {"pivot", {0.5, 0}},
                                                 {"offset", {0, 12}},
                                                 {"size", {120, 44}}}})},
                {"children",
                 {{{"name", "Label"},
                   {"components", fl::Json::array({{{"type", "UILabel"},
                                                    {"text", "PLAY"},
                                                    {"fontSize", 20},
                                                    {"bold", true},
                                                    {"anchor", {0.5, 0}},
                                                    {"pivot", {0.5, 0}},
                                                    {"offset", {0, 12}},
                                                    {"size", {120, 44}}}})}}}}}}}}}}};
}

// After a deliberate change of the look, FLIPLINE_UPDATE_GOLDEN=1 stores this run's picture;
// look at it before keeping it.
TEST(DisplayTest, RendersASmallSceneLikeTheStoredPicture) {
  fltest::EngineTestRuntime t(FLIPLINE_TEST_DATA_DIR);
  // The size has to be that of the stored picture, which is checked before any pixel is compared.
  fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 480, .height = 270});
  ASSERT_TRUE(d.CanDraw());
  t.Build(GoldenScene());
  t.Frames(1);

  const std::filesystem::path golden =
      std::filesystem::path(FLIPLINE_TEST_DATA_DIR) / "golden" / "display_scene.png";
  // Only the presence of the variable counts, so even a value of 0 stores the picture. The
  // comparison below then reads back the file just written.
  if (std::getenv("FLIPLINE_UPDATE_GOLDEN")) {
    ASSERT_TRUE(d.SaveScreenshot(golden));
  }

  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(d.Capture(px, w, h));
  ASSERT_EQ(w, 480);
  ASSERT_EQ(h, 270);
  std::string error;
  fl::TexturePtr expected = fl::Texture::LoadFile(golden, &error);
  ASSERT_TRUE(expected) << error;
  // The loop below uses one index for both pixel arrays, so a stored picture of another size has
  // to end the test here.
  ASSERT_EQ(expected->Width(), w);
  ASSERT_EQ(expected->Height(), h);
  // Renderers differ by a colour level here and there: allow small differences on few pixels.
  std::size_t off = 0;
  // Steps over four bytes a pixel and compares red, green and blue, leaving alpha out. A channel
  // of 100 against 108 still passes, 109 does not. The break counts a pixel once however many of
  // its channels differ.
  for (std::size_t i = 0; i < px.size(); i += 4) {
    for (std::size_t k = 0; k < 3; ++k) {
      if (std::abs(static_cast<int>(px[i + k]) - static_cast<int>(expected->Pixels()[i + k])) > 8) {
        ++off;
        break;
      }
    }
  }
  // One pixel in a hundred may differ: 480 x 270 is 129600 pixels, so 1296 pass and 1297 fail.
  if (off > px.size() / 4 / 100) {
    std::filesystem::path keep = std::filesystem::temp_directory_path() / "display_scene_actual.png";
    d.SaveScreenshot(keep);
    // This failure does not end the test, so the checks of sky and ground still run.
    ADD_FAILURE() << off << " pixels differ from " << golden << "; this run's picture: " << keep;
  }
  // The picture has the look of a level: sky at the top, ground at the bottom.
  auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; };
  // Row 0 is the top of the picture. These two checks do not use the stored picture, so they still
  // say something in a run that has just replaced it.
  EXPECT_GT(at(240, 2)[2], at(240, 2)[0]);      // blue sky
  EXPECT_LT(at(240, 265)[2], at(240, 265)[0]);  // brown ground
}

// Counts the text lines rendered over several drawn frames, then changes and hides the text to see
// that the picture follows.
TEST(DisplayTest, TextIsRenderedOnceWhileItStaysTheSame) {
  // Before the display, which refuses to start drawing every frame without a font.
  if (!std::filesystem::exists(fl::TextCache::FontCandidates(false).front())) {
    GTEST_SKIP() << "no DejaVu font here";
  }
  fltest::EngineTestRuntime t;
  fl::Display& d =
      fl::AddDisplayModule(t.rt(), {.headless = true, .width = 320, .height = 200, .drawEveryFrame = true});
  fl::SceneObject* o =
      t.Build({{"name", "score text"},
               {"components", fl::Json::array({{{"type", "ScreenText"}, {"text", "SCORE : 0"}}})}});
  auto* text = o->GetComponent<fl::ScreenText>();
  ASSERT_TRUE(d.CanDraw());
  t.Frames(5);
  // All five frames must really be drawn, otherwise a single rendered line would not show that the
  // text was reused.
  EXPECT_EQ(d.FramesDrawn(), 5);
  EXPECT_EQ(d.TextLinesRendered(), 1);
  std::vector<std::uint8_t> a, b;
  int w, h;
  ASSERT_TRUE(d.Capture(a, w, h));
  text->SetText("SCORE : 100");
  t.Frames(5);
  // The count runs on from the start: one line for the old text, one for the new. Neither the
  // capture in between nor the five later frames may add another.
  EXPECT_EQ(d.TextLinesRendered(), 2);
  ASSERT_TRUE(d.Capture(b, w, h));
  EXPECT_NE(a, b);
  text->SetEnabled(false);  // hidden
  std::vector<std::uint8_t> hidden;
  // No frame runs between hiding the text and this capture, so the capture itself has to show the
  // current state.
  ASSERT_TRUE(d.Capture(hidden, w, h));
  EXPECT_NE(hidden, b);
  // What is left must be a plain background: each byte equals the first pixel's red value, or is
  // 255 as the alpha of an opaque pixel. A leftover glyph edge in some other shade would fail.
  EXPECT_TRUE(
      std::all_of(hidden.begin(), hidden.end(), [&](std::uint8_t v) { return v == hidden[0] || v == 255; }));
}

// A text's shadow shows beside its glyphs and its plate around it, both under the text; the
// plate fades with the text and goes with an empty text.
TEST(DisplayTest, ATextsShadowAndPlateLieUnderIt) {
  if (!std::filesystem::exists(fl::TextCache::FontCandidates(false).front())) {
    GTEST_SKIP() << "no DejaVu font here";
  }
  fltest::EngineTestRuntime t;
  fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 320, .height = 200});
  fl::SceneObject* o = t.Build({{"name", "score text"},
                                {"components", fl::Json::array({{{"type", "ScreenText"},
                                                                 {"text", "SCORE"},
                                                                 {"fontSize", 40},
                                                                 {"bold", true},
                                                                 {"color", "#ffffff"}}})}});
  auto* text = o->GetComponent<fl::ScreenText>();
  struct Count {
    int white = 0, red = 0, green = 0;
  };
  // Runs a frame, captures the picture and sorts its pixels by colour, starting from zero at each
  // call. The capture is checked with EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  auto count = [&] {
    t.Frames(1);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(d.Capture(px, w, h));
    Count c;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
      const int r = px[i], g = px[i + 1], b = px[i + 2];
      // The three ranges never overlap, so a pixel counts at most once: (250, 250, 250) is white,
      // (200, 30, 30) red and (0, 60, 0) green. The low bound for green lets a dark or half
      // transparent plate count too.
      if (r > 240 && g > 240 && b > 240) ++c.white;
      if (r > 120 && g < 40 && b < 40) ++c.red;
      if (g > 40 && r < 20 && b < 20) ++c.green;
    }
    return c;
  };
  // The plain text is the measure for the later steps. Finding no red here means that red seen
  // later comes from the shadow.
  const Count plain = count();
  EXPECT_GT(plain.white, 100);
  EXPECT_EQ(plain.red, 0);

  text->shadowColor = {1, 0, 0, 1};
  const Count shadowed = count();
  EXPECT_GT(shadowed.red, 50) << "the shadow shows beside the glyphs";
  // A quarter of the white may be lost, for example where glyph edges blend with what lies under
  // them. With 1000 white pixels before, more than 750 must remain.
  EXPECT_GT(shadowed.white, plain.white * 3 / 4) << "and the text lies over it";

  // Takes the shadow away again, so the next count shows the plate alone.
  text->shadowColor = {0, 0, 0, 0};
  text->background =
      fl::Texture::LoadFile(std::filesystem::path(FLIPLINE_SOURCE_DATA_DIR) / "textures" / "hud_plate.png");
  ASSERT_TRUE(text->background);
  text->backgroundColor = {0, 1, 0, 1};
  const Count plated = count();
  EXPECT_GT(plated.green, 500) << "the plate around the text";
  EXPECT_GT(plated.white, plain.white * 3 / 4) << "the text over the plate";

  // Only the text's alpha changes while the plate's colour stays opaque, so the green can vanish
  // only if the plate follows the text's alpha.
  text->color.a = 0;  // faded out
  EXPECT_EQ(count().green, 0);
  // The text is made opaque again first, so that its being empty is the only reason left for the
  // plate to be gone.
  text->color.a = 1;
  text->SetText("");
  EXPECT_EQ(count().green, 0) << "no plate without a text";
}

TEST(DisplayTest, TimelineScreenshotsWriteAPicture) {
  fltest::EngineTestRuntime t;
  fl::AddDisplayModule(t.rt(), {.headless = true, .width = 160, .height = 90});
  fl::InputTimeline tl;
  fl::Application::BindAppKeys(t.rt(), &tl);
  std::filesystem::path out = t.PlayerDir() / "shot.png";
  std::string err;
  // The path goes into the JSON string as it is, so it must hold no quote or backslash.
  ASSERT_TRUE(tl.LoadText("{\"t\":0,\"screenshot\":\"" + out.string() + "\"}\n", "shots", err)) << err;
  // Applies the entry due at time 0 directly, without running a frame. The file is read on the
  // next line, so it must be complete when this call returns.
  tl.ApplyDue(t.rt(), 0);
  fl::TexturePtr shot = fl::Texture::LoadFile(out);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 160);
  EXPECT_EQ(shot->Height(), 90);
}

}  // namespace
