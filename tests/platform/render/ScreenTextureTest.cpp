// Screen texture elements: pixel insets placed from their anchor, y from the bottom of the
// screen, and hit tests on screens of several sizes.

#include <gtest/gtest.h>

#include "platform/render/Display.h"
#include "platform/render/ScreenTexture.h"
#include "support/EngineTestRuntime.h"

namespace {

TEST(ScreenTextureTest, PlacesTheInsetFromTheAnchorOnEveryScreenSize) {
  struct Case {
    int w, h;
    fl::Vector2 anchor;
    fl::Rect inset;
    fl::Rect expected;
  } cases[] = {
      {1024, 768, {0, 0}, {878, 15, 110, 120}, {878, 15, 110, 120}},  // lower-left anchor: as written
      {1280, 720, {0, 0}, {1098, 14, 137, 112}, {1098, 14, 137, 112}},
      {1920, 1080, {0.5f, 0}, {-50, 10, 100, 40}, {910, 10, 100, 40}},       // bottom centre
      {1920, 1080, {1, 1}, {-110, -60, 100, 50}, {1810, 1020, 100, 50}},     // top-right corner
      {800, 480, {0.5f, 0.5f}, {400, 240, 800, 480}, {800, 480, 800, 480}},  // a "stretched" inset
      {800, 480, {-0.5f, -0.5f}, {400, 240, 800, 480}, {0, 0, 800, 480}},    // anchors may leave the square
  };
  for (const Case& c : cases)
    EXPECT_EQ(fl::ScreenTexture::PlaceOnScreen(c.inset, c.anchor, c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(ScreenTextureTest, HitTestsUseTheDisplaySizeAndPixelsFromTheBottom) {
  struct Case {
    int w, h;
    fl::Vector2 point;
    bool hit;
  } cases[] = {
      // The element: anchor (1, 0), inset (-150, 20, 100, 80): 100 px wide, 20 px up from the
      // bottom, 50 px in from the right edge.
      {1024, 768, {874, 20}, true},  // lower-left corner of the rectangle
      {1024, 768, {973.9f, 99.9f}, true},
      {1024, 768, {974, 50}, false},   // the right border belongs to the neighbour
      {1024, 768, {900, 100}, false},  // the top border too
      {1024, 768, {900, 19}, false},
      {1920, 1080, {1770, 20}, true},
      {1920, 1080, {874, 20}, false},  // where it was on the smaller screen
      {1280, 720, {1180, 60}, true},
      {1280, 720, {1180, 700}, false},  // the same x near the top: y counts from the bottom
  };
  for (const Case& c : cases) {
    fltest::EngineTestRuntime t;
    fl::AddDisplayModule(t.rt(), {.headless = true, .width = c.w, .height = c.h});
    fl::SceneObject* o = t.Build({{"name", "throttle"},
                                  {"components", fl::Json::array({{{"type", "ScreenTexture"},
                                                                   {"anchor", {1, 0}},
                                                                   {"pixelInset", {-150, 20, 100, 80}}}})}});
    auto* e = o->GetComponent<fl::ScreenTexture>();
    EXPECT_EQ(e->HitTest(c.point), c.hit) << c.w << "x" << c.h << " at " << c.point.x << "," << c.point.y;
  }
}

TEST(ScreenTextureTest, WritingOneMemberOfTheInsetKeepsTheOthers) {
  fltest::EngineTestRuntime t;
  fl::SceneObject* o =
      t.Build({{"name", "undo"},
               {"components",
                fl::Json::array({{{"type", "ScreenTexture"}, {"pixelInset", {{"x", 5}, {"width", 30}}}}})}});
  auto* e = o->GetComponent<fl::ScreenTexture>();
  EXPECT_EQ(e->GetPixelInset(), (fl::Rect{5, 0, 30, 0}));
  fl::Rect r = e->GetPixelInset();
  r.height = 89;
  e->SetPixelInset(r);
  EXPECT_EQ(e->GetPixelInset(), (fl::Rect{5, 0, 30, 89}));
  EXPECT_TRUE(e->HitTest(fl::Vector2{10, 50}));  // the default screen without a display
}

}  // namespace
