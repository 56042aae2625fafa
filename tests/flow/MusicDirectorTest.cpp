// What the player hears through the menus and a ride, checked through the mixer of a headless
// runtime: the menu's track on the menus, the riding track once a level is placed, back to the
// menu's after it, a click for every pressed widget, and silence without the game's sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/MenuManager.h"
#include "flow/MusicDirector.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UITexture.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"

namespace {

std::string TrackName(const fl::AudioMixer& mixer) { return mixer.Music() ? mixer.Music()->Name() : "none"; }

float Loudest(const std::vector<float>& mixed) {
  float peak = 0;
  for (float v : mixed) peak = std::max(peak, std::fabs(v));
  return peak;
}

class MusicDirectorTest : public ::testing::Test {
 protected:
  MusicDirectorTest() : mixer(fl::AddAudioModule(t.rt(), /*headless=*/true)) {
    Motorcycle_Controller::ResetRunState();
    fl::AdSettings ads;
    ads.fill = fl::AdFill::NoFill;
    fl::AddAdModule(t.rt(), ads);
  }
  ~MusicDirectorTest() override { Motorcycle_Controller::ResetRunState(); }

  void OpenMenu() {
    t->Store().SetInt("levelMax", 1);
    t->LoadSceneNow(t->Build().IndexOf("Main"));
    t.Frames(2);
  }
  fl::UITexture& Widget(const std::string& path) {
    fl::SceneObject* o = t->FindAny(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<fl::UITexture>();
  }

  fltest::TestRuntime t;
  fl::AudioMixer& mixer;
};

TEST_F(MusicDirectorTest, MenuTrackOnTheMenusRidingTrackInALevelAndBack) {
  AddGameSounds(t.rt());
  OpenMenu();
  EXPECT_EQ(TrackName(mixer), "sounds/menumusic.wav");
  EXPECT_GT(mixer.Music()->Length(), 60.0) << "over a minute before it loops";
  const std::weak_ptr<const fl::AudioClip> menuTrack = mixer.Music();

  // Into the level select and onto level 1, as a player would.
  t->FindAny("GUI/MainMenu")->SetActive(false);
  t->FindAny("GUI/LevelSelect")->SetActive(true);
  t.Frames(1);
  Widget("GUI/LevelSelect/Page1/Level1").Press();
  for (int frame = 0; frame < 600 && !t->FindWithTag("Level"); ++frame) t.Frames(1);
  ASSERT_NE(t->FindWithTag("Level"), nullptr) << "level 1 never started";
  t.Frames(1);
  EXPECT_EQ(TrackName(mixer), "sounds/ridemusic.wav");
  EXPECT_GT(mixer.Music()->Length(), 60.0);

  // The crossfade runs its course on the frames and leaves one track.
  t.Seconds(MusicDirector::kCrossfadeSeconds + 0.5);
  EXPECT_EQ(TrackName(mixer), "sounds/ridemusic.wav");
  EXPECT_TRUE(menuTrack.expired()) << "the menu's track is let go once it has faded out";
  mixer.SetGroupVolume(fl::AudioGroup::Effects, 0);
  EXPECT_GT(Loudest(mixer.RenderFrames(4800)), 0.05f) << "the riding track is heard";
  mixer.SetGroupVolume(fl::AudioGroup::Music, 0);
  EXPECT_EQ(Loudest(mixer.RenderFrames(4800)), 0.0f) << "the MUSIC slider turns it off at once";
  mixer.SetGroupVolume(fl::AudioGroup::Music, 1);

  // Back to the menus: the menu's track again.
  OpenMenu();
  EXPECT_EQ(TrackName(mixer), "sounds/menumusic.wav");
}

TEST_F(MusicDirectorTest, EveryPressedWidgetClicksInTheEffectsGroup) {
  AddGameSounds(t.rt());
  OpenMenu();
  mixer.SetGroupVolume(fl::AudioGroup::Music, 0);
  t.Seconds(MusicDirector::kCrossfadeSeconds);
  EXPECT_EQ(Loudest(mixer.RenderFrames(4800)), 0.0f) << "music off, nothing pressed: silence";

  for (const char* path : {"GUI/MainMenu/Play", "GUI/LevelSelect/Next"}) {
    SCOPED_TRACE(path);
    Widget(path).Press();
    EXPECT_GT(Loudest(mixer.RenderFrames(2400)), 0.1f) << "the click is heard";
    mixer.RenderFrames(48000);  // the click ends
    EXPECT_EQ(Loudest(mixer.RenderFrames(4800)), 0.0f);
  }

  mixer.SetGroupVolume(fl::AudioGroup::Effects, 0);
  Widget("GUI/LevelSelect/Next").Press();
  EXPECT_EQ(Loudest(mixer.RenderFrames(2400)), 0.0f) << "the EFFECTS slider turns the click down";
}

TEST_F(MusicDirectorTest, WithoutTheGameSoundsNothingPlays) {
  // A headless game leaves the sounds out: no music, and presses are silent.
  OpenMenu();
  EXPECT_EQ(mixer.Music(), nullptr);
  Widget("GUI/LevelSelect/Next").Press();
  EXPECT_EQ(Loudest(mixer.RenderFrames(2400)), 0.0f);
}

TEST_F(MusicDirectorTest, AMissingTrackIsSilentNotAFault) {
  const std::filesystem::path dir = fltest::MakeTempDir("no-sounds");
  {
    fltest::TestRuntime empty(dir);
    fl::AudioMixer& quiet = fl::AddAudioModule(empty.rt(), /*headless=*/true);
    AddGameSounds(empty.rt());
    empty.Frames(3);
    EXPECT_EQ(quiet.Music(), nullptr);
    EXPECT_EQ(quiet.PlayingCount(), 0);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
