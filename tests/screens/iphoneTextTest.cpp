// The level caption: "LEVEL " and the scene number, the touch picture on phones, and the
// tutorial picture for 5 seconds in the first level only.

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/Texture.h"
#include "screens/ScreenTestSupport.h"
#include "screens/iphoneText.h"

namespace {

// Follows the caption component from its first frame to just after the 5 second limit, on a fresh
// stage for each pair of scene and device. Touch support and both pictures are set before the
// first frame, because that is when the component decides which picture to show.
TEST(IphoneTextTest, CaptionAndTutorialPictureByLevelAndDevice) {
  struct Case {
    int scene;
    bool touch;
    const char* caption;
    // Scene 0 shows the picture too, as the last case has it.
    int shownFirst;  // 0 none, 1 the keyboard picture, 2 the touch picture
  } cases[] = {
      {1, false, "LEVEL 1", 1}, {1, true, "LEVEL 1", 2},  {7, false, "LEVEL 7", 0},
      {7, true, "LEVEL 7", 0},  {0, false, "LEVEL 0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + (c.touch ? " on a touch device" : " on a desktop"));
    screentest::Stage s;
    s.StartIn(c.scene);
    s.t->GetInput().SetTouchSupported(c.touch);
    fl::SceneObject* o = s.t.Build({{"name", "Caption"},
                                    {"components", fl::Json::array({{{"type", "ScreenText"}, {"text", "?"}},
                                                                    {{"type", "ScreenTexture"}},
                                                                    {{"type", "iphoneText"}}})}});
    fl::TexturePtr keyboard = fl::Texture::FromRgba(1, 1, std::vector<std::uint8_t>{1, 1, 1, 1});
    fl::TexturePtr touch = fl::Texture::FromRgba(1, 1, std::vector<std::uint8_t>{2, 2, 2, 2});
    auto* picture = o->GetComponent<fl::ScreenTexture>();
    picture->SetTexture(keyboard);
    o->GetComponent<iphoneText>()->texture2 = touch;
    // Indexed by shownFirst, so the order must match the numbers 0, 1 and 2 used in the cases.
    const fl::TexturePtr expected[] = {nullptr, keyboard, touch};

    s.t.Frames(1);
    EXPECT_EQ(o->GetComponent<fl::ScreenText>()->Text(), c.caption);
    EXPECT_EQ(picture->GetTexture(), expected[c.shownFirst]);
    s.t.Seconds(4.8);
    EXPECT_EQ(picture->GetTexture(), expected[c.shownFirst]) << "still shown before 5 s";
    // One frame plus 4.8 s is still below the limit, and another 0.3 s brings the time to about
    // 5.1 s.
    s.t.Seconds(0.3);
    EXPECT_EQ(picture->GetTexture(), nullptr) << "gone after 5 s";
    // Overwriting the text shows that the component writes the caption again each frame, not just
    // at the start.
    o->GetComponent<fl::ScreenText>()->SetText("changed");
    s.t.Frames(1);
    EXPECT_EQ(o->GetComponent<fl::ScreenText>()->Text(), c.caption) << "kept every frame";
  }
}

}  // namespace
