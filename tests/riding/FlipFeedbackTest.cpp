// What a landed flip shows: the pop-up's words per flip and per jump, and the controller giving
// each scored flip its pop-up, its sting and its particle at the bike, with the score rule as it
// always was.

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PopupText.h"
#include "riding/FlipCombo.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"

namespace fltest {
namespace {

TEST(FlipComboTest, WordsEachFlipAndCountsTheFlipsOfOneJump) {
  // B / F: a back or front flip scored; g: a frame of 0.1 s on the ground; a: one in the air.
  struct Case {
    const char* events;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"B", {"BACK FLIP +100"}},
      {"F", {"FRONT FLIP +150"}},
      {"BF", {"BACK FLIP +100", "FRONT FLIP +150\n2x COMBO"}},
      {"BaBaB", {"BACK FLIP +100", "BACK FLIP +100\n2x COMBO", "BACK FLIP +100\n3x COMBO"}},
      {"BgggB", {"BACK FLIP +100", "BACK FLIP +100"}},              // landed: a new jump
      {"BgB", {"BACK FLIP +100", "BACK FLIP +100\n2x COMBO"}},      // finished on touching down
      {"BggB", {"BACK FLIP +100", "BACK FLIP +100\n2x COMBO"}},     // 0.2 s is still a touch
      {"BggaggB", {"BACK FLIP +100", "BACK FLIP +100\n2x COMBO"}},  // two touches, no landing
      {"FFgggFF",
       {"FRONT FLIP +150", "FRONT FLIP +150\n2x COMBO", "FRONT FLIP +150", "FRONT FLIP +150\n2x COMBO"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    FlipCombo combo;
    std::vector<std::string> texts;
    for (const char* e = c.events; *e; ++e) {
      if (*e == 'B') texts.push_back(combo.Flip(FlipKind::Back));
      if (*e == 'F') texts.push_back(combo.Flip(FlipKind::Front));
      if (*e == 'g') combo.Tick(true, 0.1f);
      if (*e == 'a') combo.Tick(false, 0.1f);
    }
    EXPECT_EQ(texts, c.texts);
  }
}

class FlipFeedback : public ::testing::Test {
 protected:
  FlipFeedback() { Motorcycle_Controller::ResetRunState(); }
  ~FlipFeedback() override { Motorcycle_Controller::ResetRunState(); }

  // A bike hanging in the air at (40, 12), and the level kit's flip stings far away at the origin.
  Motorcycle_Controller* Bike() {
    auto burst = [](const char* name) {
      return fl::Json{
          {"name", name},
          {"components",
           {{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"emissionRate", 0}, {"startSpeed", 0}}}}};
    };
    t.Build(burst("backflip particle"));
    t.Build(burst("frontflip particle"));
    fl::SceneObject* o = t.Build({{"name", "Motorcycle"},
                                  {"position", {40, 12, 0}},
                                  {"components", {{{"type", "Motorcycle_Controller"}, {"body", "Chassis"}}}},
                                  {"children",
                                   {{{"name", "Chassis"},
                                     {"components",
                                      {{{"type", "RigidBody"}, {"useGravity", false}, {"constraints", 56}},
                                       {{"type", "BoxCollider"}}}}}}}});
    return o->GetComponent<Motorcycle_Controller>();
  }
  fl::PopupText* Hud() {
    return t
        .Build({{"name", "flip popup"},
                {"components",
                 {{{"type", "ScreenText"}, {"enabled", false}},
                  {{"type", "PopupText"}},
                  {{"type", "AudioSource"}, {"clip", "sounds/flip.wav"}, {"playOnAwake", false}}}}})
        ->GetComponent<fl::PopupText>();
  }
  fl::ParticleSystem& Sting(const char* name) { return *t->Find(name)->GetComponent<fl::ParticleSystem>(); }
  fltest::TestRuntime t;
};

TEST_F(FlipFeedback, EachScoredFlipPopsUpWithItsStingAndAParticleAtTheBike) {
  fl::PopupText* popup = Hud();
  Motorcycle_Controller* bike = Bike();
  t.Frames(1);  // start: finds the pop-up and the stings
  auto* sound = popup->Object().GetComponent<fl::AudioSource>();
  struct Flip {
    std::vector<float> angles;
    const char* says;
    const char* sting;
    int score;
  };
  const Flip flips[] = {
      {{90, 215, 321}, "BACK FLIP +100", "backflip particle", 100},
      {{0, 300, 215, 29}, "FRONT FLIP +150\n2x COMBO", "frontflip particle", 250},
      {{215, 321}, "BACK FLIP +100\n3x COMBO", "backflip particle", 350},
  };
  EXPECT_FALSE(popup->Showing());
  for (const Flip& f : flips) {
    SCOPED_TRACE(f.says);
    sound->Stop();
    const int before = Sting(f.sting).ParticleCount();
    for (std::size_t i = 0; i + 1 < f.angles.size(); ++i) bike->ScoreFlips(f.angles[i]);
    EXPECT_FALSE(sound->IsPlaying()) << "nothing before the flip is done";
    bike->ScoreFlips(f.angles.back());
    EXPECT_EQ(Motorcycle_Controller::score, f.score);
    EXPECT_TRUE(popup->Showing());
    EXPECT_EQ(popup->Text(), f.says);
    EXPECT_TRUE(sound->IsPlaying()) << "the flip's sting";
    ASSERT_EQ(Sting(f.sting).ParticleCount(), before + 1) << "one particle per flip";
    const fl::Vector3 at = Sting(f.sting).Particles().back().position;
    EXPECT_NEAR(at.x, 40, 1.0f) << "at the bike, not where the level kit keeps the stings";
    EXPECT_NEAR(at.y, 12, 1.0f);
    EXPECT_EQ(bike->Combo().Count(), &f - flips + 1);
  }
  t.Seconds(1.3);
  EXPECT_FALSE(popup->Showing()) << "gone after its moment";
}

TEST_F(FlipFeedback, WithoutAHeadUpDisplayFlipsScoreAllTheSame) {
  Motorcycle_Controller* bike = Bike();
  t->Destroy(t->Find("backflip particle"));
  t.Frames(1);
  for (float a : {215.0f, 321.0f, 215.0f, 10.0f}) bike->ScoreFlips(a);
  EXPECT_EQ(Motorcycle_Controller::score, 250);
  EXPECT_EQ(Sting("frontflip particle").ParticleCount(), 1);
}

}  // namespace
}  // namespace fltest
