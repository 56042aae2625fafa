// The canvas's scale: following the height, the width or a blend of both, and, for a canvas that
// fits inside, never so large that its reference area would reach past the screen.

#include <gtest/gtest.h>

#include "platform/ui/UICanvas.h"

namespace {

TEST(UICanvasTest, TheScaleFollowsTheScreenAndAFittingCanvasStaysOnIt) {
  struct Case {
    float match;
    bool fit;
    int w, h;
    float scale;
  };
  const Case cases[] = {
      {1, false, 1280, 720, 1},
      {1, false, 1920, 1080, 1.5f},
      {1, false, 720, 1280, 1.7778f},
      {0, false, 720, 1280, 0.5625f},
      {0.5f, false, 720, 1280, 1},
      {0.5f, false, 2560, 720, 1.4142f},
      // Fitting inside: the same on screens of the reference's shape, smaller on others.
      {0.5f, true, 1280, 720, 1},
      {0.5f, true, 1920, 1080, 1.5f},
      {0.5f, true, 720, 1280, 0.5625f},
      {0.5f, true, 390, 844, 0.3047f},
      {1, true, 2560, 720, 1},
      {1, true, 1024, 768, 0.8f},
  };
  for (const Case& c : cases) {
    fl::UICanvas canvas;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = c.match;
    canvas.fitInside = c.fit;
    EXPECT_NEAR(canvas.ScaleFor(c.w, c.h), c.scale, 1e-3f)
        << c.w << "x" << c.h << " match " << c.match << (c.fit ? " fitting" : "");
  }
}

// A canvas with a portrait layout takes it on screens taller than wide, scaled by its own
// reference; a square screen or a canvas without one keeps the landscape layout.
TEST(UICanvasTest, APortraitLayoutIsTakenOnScreensTallerThanWide) {
  struct Case {
    bool hasPortrait;
    int w, h;
    bool portrait;
    float scale;  // of the portrait layout
  };
  const Case cases[] = {{true, 720, 1280, true, 1},
                        {true, 390, 844, true, 0.5417f},
                        {true, 1280, 720, false, 0},
                        {true, 800, 800, false, 0},
                        {false, 720, 1280, false, 0}};
  for (const Case& c : cases) {
    fl::UICanvas canvas;
    canvas.matchWidthOrHeight = 0.5f;
    canvas.fitInside = true;
    if (c.hasPortrait) canvas.portraitReferenceResolution = {720, 1280};
    EXPECT_EQ(canvas.PortraitLayout(c.w, c.h), c.portrait) << c.w << "x" << c.h;
    if (c.portrait) {
      EXPECT_NEAR(canvas.PortraitScaleFor(c.w, c.h), c.scale, 1e-3f) << c.w << "x" << c.h;
    }
  }
}

}  // namespace
