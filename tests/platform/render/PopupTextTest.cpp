// Pop-up texts: hidden until shown, held, then rising and fading away over their duration, on a
// screen text or on a UI label; shown again, they start over from their place.

#include <gtest/gtest.h>

#include <ostream>

#include "platform/render/PopupText.h"
#include "platform/render/ScreenText.h"
#include "platform/ui/UILabel.h"
#include "support/EngineTestRuntime.h"

namespace {

struct Kind {
  const char* name;
  const char* textType;
  const char* offsetField;
  friend void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }
};

class PopupTextTest : public ::testing::TestWithParam<Kind> {
 protected:
  PopupTextTest() {
    const Kind& k = GetParam();
    o = t.Build({{"name", "popup"},
                 {"components",
                  {{{"type", k.textType}, {k.offsetField, {0, -100}}, {"color", {1, 0.9, 0.2, 0.8}}},
                   {{"type", "PopupText"}, {"duration", 1.2}, {"hold", 0.4}, {"rise", 60}}}}});
    popup = o->GetComponent<fl::PopupText>();
  }
  // The text's component as drawn: shown or not, its height and its alpha.
  bool Drawn() const {
    if (auto* s = o->GetComponent<fl::ScreenText>()) return s->Enabled();
    return o->GetComponent<fl::UILabel>()->Enabled();
  }
  float Y() const {
    if (auto* s = o->GetComponent<fl::ScreenText>()) return s->pixelOffset.y;
    return o->GetComponent<fl::UILabel>()->offset.y;
  }
  float Alpha() const {
    if (auto* s = o->GetComponent<fl::ScreenText>()) return s->color.a;
    return o->GetComponent<fl::UILabel>()->color.a;
  }
  fltest::EngineTestRuntime t;
  fl::SceneObject* o = nullptr;
  fl::PopupText* popup = nullptr;
};

TEST_P(PopupTextTest, HoldsThenRisesAndFadesAway) {
  EXPECT_FALSE(Drawn()) << "hidden until shown";
  EXPECT_FALSE(popup->Showing());
  popup->Show("BACK FLIP +100");
  EXPECT_TRUE(Drawn());
  EXPECT_EQ(popup->Text(), "BACK FLIP +100");
  struct Step {
    double at;  // seconds since shown
    float lift;
    float alpha;
    bool shown;
  };
  const Step steps[] = {
      {0.2, 0, 0.8f, true},                              // held in place at its own alpha
      {0.4, 0, 0.8f, true},                              // the end of the hold
      {0.8, 30, 0.4f, true},                             // half-way through the rise and the fade
      {1.1, 52.5f, 0.1f, true}, {1.25, 0, 0.8f, false},  // gone, and back at its place for the next time
  };
  double done = 0;
  for (const Step& s : steps) {
    t.Seconds(s.at - done);
    done = s.at;
    SCOPED_TRACE(s.at);
    EXPECT_EQ(popup->Showing(), s.shown);
    EXPECT_EQ(Drawn(), s.shown);
    EXPECT_NEAR(Y(), -100 + s.lift, 1.5f);
    EXPECT_NEAR(Alpha(), s.alpha, 0.03f);
  }
}

TEST_P(PopupTextTest, ShownAgainItStartsOverAndItsScreenClosingHidesIt) {
  popup->Show("BACK FLIP +100");
  t.Seconds(1.0);
  ASSERT_GT(Y(), -90);
  popup->Show("FRONT FLIP +150\n2x COMBO");
  EXPECT_EQ(popup->Text(), "FRONT FLIP +150\n2x COMBO");
  EXPECT_FLOAT_EQ(Y(), -100);
  EXPECT_FLOAT_EQ(Alpha(), 0.8f);
  t.Seconds(0.9);
  EXPECT_TRUE(Drawn()) << "the full duration again";
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_FALSE(Drawn()) << "no half-faded text after its screen comes back";
  EXPECT_FLOAT_EQ(Y(), -100);
}

INSTANTIATE_TEST_SUITE_P(OnBothTexts, PopupTextTest,
                         ::testing::Values(Kind{"ScreenText", "ScreenText", "pixelOffset"},
                                           Kind{"UILabel", "UILabel", "offset"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PopupTextAlone, WithoutATextItShowsNothingAndKeepsGoing) {
  fltest::EngineTestRuntime t;
  auto* popup =
      t.Build({{"name", "bare"}, {"components", {{{"type", "PopupText"}}}}})->GetComponent<fl::PopupText>();
  popup->Show("CHECKPOINT");
  EXPECT_FALSE(popup->Showing());
  t.Frames(3);
}

}  // namespace
