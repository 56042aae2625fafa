// Particle systems: how many particles the rate and Emit make, how long they live, what Stop
// leaves, where they start and how they move, and that a seed repeats a run exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PresentationComponents.h"
#include "support/EngineTestRuntime.h"

namespace {

using fl::ParticleSystem;

// Every test gets its own runtime, so objects, time and pauses do not carry over. Tests build
// systems from JSON fields, step the clock through t at 60 frames a second, and then read the
// particles directly.
class ParticleSystemTest : public ::testing::Test {
 protected:
  // The fields are taken by value, so adding the type here leaves the caller's JSON unchanged. The
  // name only matters when a test builds several systems.
  ParticleSystem* Make(fl::Json fields, const std::string& name = "Dust") {
    fields["type"] = "ParticleSystem";
    fl::SceneObject* o = t.Build({{"name", name}, {"components", {fields}}});
    return o->GetComponent<ParticleSystem>();
  }
  fltest::EngineTestRuntime t;
};

TEST_F(ParticleSystemTest, RateEmitsWhilePlayingAndEmitAddsAtOnce) {
  // The lifetime of 10 s outlasts the test, so the count equals what was emitted: 30 a second
  // gives 30, then 60. The tolerance of one allows for a particle falling on either side of a
  // frame.
  ParticleSystem* p = Make({{"emissionRate", 30}, {"lifetime", 10}});
  EXPECT_TRUE(p->IsPlaying());
  t.Seconds(1);
  EXPECT_NEAR(p->ParticleCount(), 30, 1);
  t.Seconds(1);
  EXPECT_NEAR(p->ParticleCount(), 60, 1);

  ParticleSystem* quiet = Make({{"playOnAwake", false}, {"lifetime", 10}, {"maxParticles", 8}}, "Sting");
  EXPECT_FALSE(quiet->IsPlaying());
  t.Seconds(1);
  EXPECT_EQ(quiet->ParticleCount(), 0);
  quiet->Emit(1);
  EXPECT_EQ(quiet->ParticleCount(), 1);  // at once, not at the next frame
  // One particle is alive and the limit is 8, so only 7 of these 20 are made.
  quiet->Emit(20);
  EXPECT_EQ(quiet->ParticleCount(), 8);  // capped
  // Clear has to come first: the system is full, and Emit would add nothing. Both calls go by
  // name, with the count passed as an argument.
  t->CallByName(*quiet, "Clear");
  t->CallByName(*quiet, "Emit", 3);
  EXPECT_EQ(quiet->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifetime) {
  ParticleSystem* p = Make({{"playOnAwake", false}, {"lifetime", 0.5}});
  p->Emit(5);
  t.Frames(29);  // 0.483 s
  EXPECT_EQ(p->ParticleCount(), 5);
  EXPECT_NEAR(p->Particles()[0].age, 29 / 60.0, 1e-4);
  // A particle goes as soon as its age reaches the lifetime, not one frame later: 30 / 60 is
  // exactly 0.5.
  t.Frames(1);  // 0.5 s
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLiveParticlesFinish) {
  ParticleSystem* p = Make({{"emissionRate", 60}, {"lifetime", 0.5}});
  t.Seconds(1);
  // At 60 a second and 0.5 s of life, about 30 are alive once births and deaths balance. The lower
  // limit of 28 leaves room for the frames at either end.
  const int live = p->ParticleCount();
  ASSERT_GE(live, 28);
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->IsAlive());
  t.Frames(1);
  EXPECT_LE(p->ParticleCount(), live);
  EXPECT_GT(p->ParticleCount(), 0);
  // Together with the single frame above this makes 31 frames, one more than the 30 a particle
  // lives, so even the last one emitted before Stop is gone.
  t.Seconds(0.5);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
  p->Play();
  t.Seconds(0.25);
  // 60 a second for 0.25 s is 15, and none of them is old enough to die yet.
  EXPECT_NEAR(p->ParticleCount(), 15, 1);
}

TEST_F(ParticleSystemTest, SameSeedRepeatsAndAnotherSeedDiffers) {
  // Cone, speed spread and radius are all set so that the random draws show up in both the
  // position and the velocity of a particle.
  const fl::Json fields = {{"emissionRate", 40}, {"coneAngle", 60}, {"startSpeedRandom", 2}, {"radius", 0.3}};
  auto with = [&](int seed, const std::string& name) {
    fl::Json f = fields;
    f["seed"] = seed;
    return Make(f, name);
  };
  // All three are built before any time passes, so they go through the same frames and particle i
  // of one can be compared with particle i of another.
  ParticleSystem* a = with(7, "A");
  ParticleSystem* b = with(7, "B");
  ParticleSystem* c = with(8, "C");
  t.Seconds(1);
  ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
  ASSERT_GT(a->ParticleCount(), 10);
  bool differs = false;
  for (int i = 0; i < a->ParticleCount(); ++i) {
    EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
    EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
    // One differing velocity is enough; two seeds may still agree on single particles.
    differs = differs || !(a->Particles()[i].velocity == c->Particles()[i].velocity);
  }
  EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, StartsAtTheObjectInsideTheConeAndStaysInTheWorld) {
  ParticleSystem* p = Make({{"playOnAwake", false},
                            {"lifetime", 5},
                            {"startSpeed", 4},
                            {"direction", {1, 0, 0}},
                            {"coneAngle", 20}});
  p->GetTransform().SetPosition({2, 1, 0});
  // The direction (1, 0, 0) is in the object's own space, so this turn points the cone along world
  // y. That is why the angle below is measured from velocity.y.
  p->GetTransform().SetRotation(fl::Quaternion::Euler(0, 0, 90));  // the object's x axis points up
  // No frame runs before the checks, so positions and velocities are still exactly those given at
  // the start.
  p->Emit(200);
  for (const fl::Particle& q : p->Particles()) {
    EXPECT_EQ(q.position, (fl::Vector3{2, 1, 0}));
    EXPECT_NEAR(q.velocity.Magnitude(), 4, 1e-4);
    // The y part divided by the speed of 4 is the cosine of the angle to the cone's axis. Rounding
    // can push it just past 1, where acos would return NaN, hence the clamp.
    const float angle = std::acos(fl::Clamp(q.velocity.y / 4, -1, 1)) * fl::kRadToDeg;
    // coneAngle is measured from the axis to the side, so the full opening is 40 degrees. The
    // extra 0.01 is for rounding.
    EXPECT_LE(angle, 20.01f);
  }
  // Moving the object later moves where new particles start, not the ones already out.
  p->GetTransform().SetPosition({-5, 0, 0});
  p->Emit(1);
  // New particles go to the back of the list, so the front is still one from the first burst.
  EXPECT_EQ(p->Particles().back().position, (fl::Vector3{-5, 0, 0}));
  EXPECT_EQ(p->Particles().front().position, (fl::Vector3{2, 1, 0}));
}

TEST_F(ParticleSystemTest, GravityColourAndSizeOverLife) {
  ParticleSystem* p = Make({{"playOnAwake", false},
                            {"lifetime", 2},
                            {"startSpeed", 0},
                            {"gravityModifier", 1},
                            {"startSize", 1},
                            {"endSize", 3},
                            {"startColor", {1, 0, 0, 1}},
                            {"endColor", {0, 0, 1, 0}}});
  p->Emit(1);
  t.Seconds(1);
  const fl::Particle& q = p->Particles().at(0);
  EXPECT_NEAR(q.velocity.y, -ParticleSystem::kGravity, 1e-3);
  // Adding up 60 frame steps instead of integrating exactly can miss the true fall by about
  // kGravity / 120, which the tolerance covers.
  EXPECT_NEAR(q.position.y, -0.5f * ParticleSystem::kGravity, 0.1f);  // step by step, close to the curve
  // One second of a two-second life is half-way: the size goes from 1 to 3 and stands at 2, and
  // red, blue and alpha each stand at 0.5.
  EXPECT_NEAR(q.size, 2, 1e-3);
  EXPECT_NEAR(q.color.r, 0.5f, 1e-3);
  EXPECT_NEAR(q.color.b, 0.5f, 1e-3);
  EXPECT_NEAR(q.color.a, 0.5f, 1e-3);
}

TEST_F(ParticleSystemTest, ThrownParticlesKeepTheirOwnLookAndMotion) {
  // A system of light dust that also carries heavy stones: each particle follows its own numbers.
  ParticleSystem* p = Make({{"playOnAwake", false},
                            {"maxParticles", 3},
                            {"gravityModifier", 0},
                            {"startColor", {1, 1, 1, 1}},
                            {"endColor", {1, 1, 1, 1}}});
  // The stone sets its own gravity, sizes and colours, all unlike the system's, so a value taken
  // from the system by mistake would show.
  fl::ParticleSpawn stone;
  stone.position = {1, 2, 0};
  stone.velocity = {0, 5, 0};
  stone.lifetime = 2;
  stone.startSize = 0.1f;
  stone.endSize = 0.3f;
  stone.startColor = {0, 0, 0, 1};
  stone.endColor = {1, 0, 0, 0};
  stone.gravity = 1;
  fl::ParticleSpawn dust;
  dust.velocity = {4, 0, 0};
  dust.lifetime = 10;
  dust.drag = 1;  // loses its speed in the air
  ASSERT_TRUE(p->EmitParticle(stone));
  ASSERT_TRUE(p->EmitParticle(dust));
  p->Emit(1);  // one of the system's own
  // Stone, dust and the system's own particle fill the three places. The refused one returns false
  // and does not add to EmittedCount.
  EXPECT_FALSE(p->EmitParticle(dust)) << "capped by maxParticles";
  EXPECT_EQ(p->EmittedCount(), 3);
  t.Seconds(1);
  // The list keeps the order of emission: stone, dust, own. The stone lives 2 s, so after one
  // second it is still there and half-way through its size and colour changes.
  const fl::Particle& s = p->Particles().at(0);
  EXPECT_NEAR(s.velocity.y, 5 - ParticleSystem::kGravity, 1e-3);
  EXPECT_NEAR(s.size, 0.2f, 1e-3);
  EXPECT_NEAR(s.color.r, 0.5f, 1e-3);
  EXPECT_NEAR(s.color.a, 0.5f, 1e-3);
  const fl::Particle& d = p->Particles().at(1);
  EXPECT_NEAR(d.velocity.y, 0, 1e-6) << "no gravity of its own";
  // Drag 1 makes the speed fall by a factor of about e each second: 4 x 0.37 is about 1.47,
  // between the limits 1.2 and 1.6. The distance is then about 4 x 0.63 = 2.5, under 2.8.
  EXPECT_LT(d.velocity.x, 4 * 0.4f) << "slowed by drag";
  EXPECT_GT(d.velocity.x, 4 * 0.3f);
  EXPECT_LT(d.position.x, 4 * 0.7f);
  const fl::Particle& own = p->Particles().at(2);
  EXPECT_EQ(own.color, (fl::Color{1, 1, 1, 1})) << "the system's own colours";
  EXPECT_NEAR(own.velocity.Magnitude(), 5, 1e-3) << "and its own speed, without gravity";
}

TEST_F(ParticleSystemTest, PausedGameFreezesAndDisablingClears) {
  ParticleSystem* p = Make({{"emissionRate", 30}, {"lifetime", 1}});
  t.Seconds(0.5);
  const int live = p->ParticleCount();
  const float age = p->Particles().at(0).age;
  // The 120 frames are two seconds, twice the lifetime, so any ageing during the pause would empty
  // the system. The pause is lifted with the same key that set it.
  t->SetPaused("advert", true);
  t.Frames(120);
  EXPECT_EQ(p->ParticleCount(), live);
  EXPECT_EQ(p->Particles().at(0).age, age);
  t->SetPaused("advert", false);
  // Hiding the object clears and stops the system at once; no frame runs before the checks.
  p->Object().SetActive(false);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsPlaying());
  p->Object().SetActive(true);  // playing on creation plays again when shown again
  EXPECT_TRUE(p->IsPlaying());
}

// Particles are drawn, not heard: a game that brings in the drawing components can name them in
// its data without the audio ones.
TEST_F(ParticleSystemTest, TheDisplayDrawsTheParticlesWhereTheCameraSeesThem) {
  fl::Display& d = fl::AddDisplayModule(t.rt(), {.headless = true, .width = 160, .height = 90});
  ASSERT_TRUE(d.CanDraw());
  t.Build({{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"position", {0, 0, -10}},
           {"components", {{{"type", "Camera"}, {"backgroundColor", {0, 0, 0, 1}}}}}});
  // A plain red square (no texture) a little left of the middle; a green one hidden behind it
  // and a blue one behind the camera.
  ParticleSystem* red = Make({{"playOnAwake", false},
                              {"emissionRate", 0},
                              {"startSpeed", 0},
                              {"lifetime", 5},
                              {"startSize", 1},
                              {"endSize", 1},
                              {"startColor", {1, 0, 0, 1}},
                              {"endColor", {1, 0, 0, 1}},
                              {"texture", ""}},
                             "Red");
  ParticleSystem* green = Make({{"playOnAwake", false},
                                {"emissionRate", 0},
                                {"startSpeed", 0},
                                {"lifetime", 5},
                                {"startSize", 1},
                                {"endSize", 1},
                                {"startColor", {0, 1, 0, 1}},
                                {"endColor", {0, 1, 0, 1}},
                                {"texture", ""}},
                               "Green");
  ParticleSystem* blue = Make({{"playOnAwake", false},
                               {"emissionRate", 0},
                               {"startSpeed", 0},
                               {"lifetime", 5},
                               {"startSize", 1},
                               {"endSize", 1},
                               {"startColor", {0, 0, 1, 1}},
                               {"endColor", {0, 0, 1, 1}},
                               {"texture", ""}},
                              "Blue");
  // The camera is at z -10 looking towards +z, so red is 10 units ahead, green 14 on the same x
  // and y, and blue 2 units behind it.
  red->GetTransform().SetPosition({-2, 0, 0});
  green->GetTransform().SetPosition({-2, 0, 4});
  blue->GetTransform().SetPosition({2, 0, -12});
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  // Pixels are four bytes each, in rows from the top. The lambda holds px and w by reference and
  // so reads the latest capture; a pointer it returned must not be used after the next one.
  auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; };
  ASSERT_TRUE(d.Capture(px, w, h));
  // The picture without particles is kept to compare with the last capture.
  const std::vector<std::uint8_t> empty = px;
  for (ParticleSystem* p : {green, red, blue}) p->Emit(1);
  ASSERT_TRUE(d.Capture(px, w, h));
  const fl::Camera* cam = fl::Camera::Main(t.rt());
  const fl::Vector3 spot = cam->WorldToScreenPoint({-2, 0, 0});
  // Screen points count y from the bottom while captured rows run from the top, hence the flip:
  // with h = 90, y = 45 is row 44.
  const std::uint8_t* c = at(static_cast<int>(spot.x), h - 1 - static_cast<int>(spot.y));
  EXPECT_GT(c[0], 200) << "the near red square";
  EXPECT_LT(c[1], 40) << "over the green one behind it";
  // The background is black and neither red nor green has any blue in it, so a pixel with blue
  // above 100 could only come from the third system.
  int blueish = 0;
  for (std::size_t i = 0; i < px.size(); i += 4) blueish += px[i + 2] > 100;
  EXPECT_EQ(blueish, 0) << "nothing from behind the camera";
  // The blue system is left alone, so the final comparison also shows that its live particle
  // leaves no trace in the picture.
  red->Clear();
  green->Clear();
  ASSERT_TRUE(d.Capture(px, w, h));
  EXPECT_EQ(px, empty) << "gone with the particles";
}

TEST(ParticleSystemRegistration, ComesWithThePresentationComponentsNotTheAudioOnes) {
  fl::ComponentRegistry presentation;
  RegisterPresentationComponents(presentation);
  // The registry must hand out the very class object that ClassOf returns, so the addresses are
  // compared.
  EXPECT_EQ(presentation.Find("ParticleSystem"), &fl::ClassOf<ParticleSystem>());

  fl::ComponentRegistry audio;
  fl::RegisterAudioComponents(audio);
  EXPECT_EQ(audio.Find("ParticleSystem"), nullptr);
  // Finding AudioSource proves that the audio registration ran, so the null above is not just the
  // answer of an empty registry.
  EXPECT_NE(audio.Find("AudioSource"), nullptr);
}

}  // namespace
