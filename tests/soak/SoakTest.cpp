// A long ride through every level, pass after pass: in each pass every level is ridden by the
// autopilot and then with random keys, each ride in a fresh game. Every frame, every body pose
// must be finite and no wheel may be under the course with nothing beneath it (fallen through);
// the memory at the end of the last pass must not be 1 MB or more above what it was at the end of
// the first one (the same point of the same work, so only growth shows). That is the resident
// memory in a plain build. Under AddressSanitizer the resident memory is mostly the sanitizer's
// own (shadow, quarantine, pages its allocator keeps), and it wanders by about a megabyte from
// pass to pass with the heap exactly flat; there the 1 MB bound holds the heap in use, which the
// sanitizer's allocator counts to the byte, and the resident memory gets a looser bound.
//
// FLIPLINE_SOAK_SECONDS sets the game time of the whole run (scripts/soak and CI make it long);
// the normal suite rides a short run that checks the poses and wheels only.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's allocator (its header does not come with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "game/GameSetup.h"
#include "platform/core/BuildList.h"
#include "platform/core/ClassBuilder.h"
#include "platform/core/DataPaths.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/KeyValueStore.h"
#include "riding/Motorcycle_Controller.h"
#include "support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 20;
constexpr double kFrame = 1.0 / 60.0;
constexpr long kGrowthLimitKb = 1024;
constexpr long kSanitizerResidentLimitKb = 4 * 1024;

// The heap in use, where the sanitizer's allocator can tell it; -1 elsewhere. Printed beside the
// resident memory: growth of the heap itself is a leak, growth of the resident memory alone is
// the allocator keeping pages.
long HeapKb() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return -1;
#endif
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool Finite(const fl::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const fl::Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

int CourseMask(const fl::Runtime& rt) {
  int mask = fl::PhysicsWorld::DefaultRaycastLayers;
  for (const char* layer : {"Motorcycle", "Ragdoll", "Props"}) {
    int l = rt.NameToLayer(layer);
    if (l >= 0) mask &= ~(1 << l);
  }
  return mask;
}

// Under the course's top surface with no ground below: the wheel went through the ground (a ray
// started inside a solid does not see that solid, so a wheel sunk into a slab counts too).
bool FallenThrough(fl::PhysicsWorld& physics, const fl::Vector3& wheel, int mask) {
  fl::RaycastHit top, below;
  fl::Vector3 down(0, -1, 0);
  if (!physics.Raycast(fl::Vector3(wheel.x, wheel.y + 200, wheel.z), down, 200, top, mask)) return false;
  if (top.point.y <= wheel.y) return false;
  return !physics.Raycast(wheel, down, 500, below, mask);
}

struct SoakFigures {
  long frames = 0;
  double gameSeconds = 0;
  std::vector<long> residentKb;  // at the end of each pass
  std::vector<long> heapKb;
};

// Rides one level for `seconds` of game time; returns false (with a failure) at the first bad
// frame so a broken level does not flood the log.
bool RideLevel(int level, bool autopilot, double seconds, std::mt19937& random, SoakFigures& figures) {
  fs::path playerDir = fltest::MakeTempDir("soak");
  bool ok = true;
  {
    fl::RuntimeOptions ro;
    ro.gameDataDir = FLIPLINE_SOURCE_DATA_DIR;
    ro.playerDir = playerDir;
    fl::Runtime rt(ro);
    rt.Log().SetPrintLevel(fl::LogLevel::Off);
    rt.Build() = fl::BuildList::Load(ro.gameDataDir);
    rt.Store().Open(fl::StoreFile(playerDir));
    GameOptions game;
    game.headless = true;
    game.level = level;
    game.autopilot = autopilot;
    game.autopilotStay = true;  // the ride goes on after the finish or the last crash
    InstallGame(rt, nullptr, game);
    int runner = rt.Build().IndexOf("LevelRunner");
    EXPECT_GE(runner, 0);
    if (runner < 0) return false;
    rt.LoadSceneNow(runner);
    fl::PhysicsWorld* physics = rt.Module<fl::PhysicsWorld>();
    const int mask = CourseMask(rt);

    const fl::KeyCode keys[] = {fl::KeyCode::UpArrow, fl::KeyCode::DownArrow, fl::KeyCode::LeftArrow,
                                fl::KeyCode::RightArrow};
    bool held[4] = {};
    std::uniform_int_distribution<int> pick(0, 99);
    double end = rt.Time() + seconds - 1e-9;
    while (ok && rt.Time() < end) {
      if (!autopilot) {
        // A restless player: flip a key now and then, and ask for a checkpoint or a restart.
        int roll = pick(random);
        if (roll < 8) {
          int k = roll % 4;
          held[k] = !held[k];
          rt.GetInput().QueueKey(keys[k], held[k]);
        } else if (roll == 8 && pick(random) < 5) {
          fl::KeyCode key = pick(random) < 50 ? fl::KeyCode::C : fl::KeyCode::R;
          rt.GetInput().QueueKey(key, true);
          rt.GetInput().QueueKey(key, false);
        }
      }
      rt.Frame(kFrame);
      ++figures.frames;
      for (fl::RigidBody* body : rt.FindObjectsOfType<fl::RigidBody>()) {
        if (!Finite(body->Position()) || !Finite(body->Rotation())) {
          ADD_FAILURE() << "level " << level << ", t=" << rt.Time() << ": "
                        << fl::detail::ObjectPath(&body->Object()) << " has a pose that is not a number";
          ok = false;
        }
      }
      if (!physics) continue;
      for (Motorcycle_Controller* bike : rt.FindObjectsOfType<Motorcycle_Controller>()) {
        for (fl::RigidBody* wheel : {bike->frontWheel.Get(), bike->rearWheel.Get()}) {
          if (ok && wheel && FallenThrough(*physics, wheel->Position(), mask)) {
            fl::Vector3 p = wheel->Position();
            ADD_FAILURE() << "level " << level << ", t=" << rt.Time() << ": "
                          << fl::detail::ObjectPath(&wheel->Object()) << " is under the ground at x=" << p.x
                          << " y=" << p.y;
            ok = false;
          }
        }
      }
    }
    figures.gameSeconds += rt.Time();
  }
  std::error_code ec;
  fs::remove_all(playerDir, ec);
  return ok;
}

TEST(Soak, EveryLevelStaysSoundAndMemoryStaysFlat) {
  double total = 20 * kLevels * 0.1;  // 40 s of game time: 2 s a level
  if (const char* env = std::getenv("FLIPLINE_SOAK_SECONDS")) total = std::atof(env);
  ASSERT_GT(total, 0);
  // At least 30 s a level per pass (two rides of 15 s) once the run is long enough for two passes.
  int passes = std::max(1, static_cast<int>(total / (kLevels * 30.0)));
  double perRide = total / (kLevels * passes * 2);
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  SoakFigures figures;
  for (int pass = 0; pass < passes; ++pass) {
    for (int level = 1; level <= kLevels; ++level) {
      for (bool autopilot : {true, false})
        if (!RideLevel(level, autopilot, perRide, random, figures)) return;
    }
    figures.residentKb.push_back(ResidentKb());
    figures.heapKb.push_back(HeapKb());
    std::printf("soak: pass %d of %d: resident %ld KB, heap %ld KB\n", pass + 1, passes,
                figures.residentKb.back(), figures.heapKb.back());
  }
  const long growthKb = figures.residentKb.back() - figures.residentKb.front();
  const bool heapKnown = figures.heapKb.front() >= 0;
  const long heapGrowthKb = figures.heapKb.back() - figures.heapKb.front();
  std::printf(
      "soak: %.0f s of game time, %ld frames, %d passes of %d levels (two rides of %.1f s each); resident "
      "%ld KB after the first pass, %ld KB at the end: %+ld KB",
      figures.gameSeconds, figures.frames, passes, kLevels, perRide, figures.residentKb.front(),
      figures.residentKb.back(), growthKb);
  if (heapKnown) std::printf("; heap %+ld KB", heapGrowthKb);
  std::printf("\n");
  RecordProperty("game_seconds", static_cast<int>(figures.gameSeconds));
  RecordProperty("resident_growth_kb", static_cast<int>(growthKb));
  if (passes >= 2) {
    if (heapKnown) {
      RecordProperty("heap_growth_kb", static_cast<int>(heapGrowthKb));
      EXPECT_LT(heapGrowthKb, kGrowthLimitKb) << "the heap grew";
      EXPECT_LT(growthKb, kSanitizerResidentLimitKb) << "resident memory grew";
    } else {
      EXPECT_LT(growthKb, kGrowthLimitKb) << "resident memory grew";
    }
  }
}

}  // namespace
