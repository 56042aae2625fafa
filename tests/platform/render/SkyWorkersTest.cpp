// Painting the sky on several threads: every job runs once however the threads share them,
// and a row, a sky or a painter's frame painted in parts on many threads is the same, pixel
// for pixel, as painted whole on one.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/CameraProjection.h"
#include "platform/render/SkyBackdrop.h"
#include "platform/render/SkyPainter.h"
#include "platform/render/SkyScenery.h"
#include "platform/render/SkyStrip.h"
#include "platform/render/SkyWorkers.h"
#include "support/EngineTestRuntime.h"

namespace fltest {
namespace {

// Each job has its own counter, so a job that is skipped leaves 0 and one handed to two threads
// leaves 2; a single shared total could hide one mistake behind the other.
TEST(SkyWorkers, RunEveryJobOnceHoweverManyThreads) {
  struct Case {
    int jobs, threads;
  };
  // The pairs cover no jobs at all, a single job for four threads, one thread doing everything,
  // uneven shares (50 jobs on 3 threads) and more threads than jobs (5 on 20).
  for (const Case c : {Case{0, 3}, Case{1, 4}, Case{7, 1}, Case{50, 3}, Case{100, 8}, Case{5, 20}}) {
    // Sized once and never grown, because atomics can be neither copied nor moved.
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.jobs));
    // The jobs hold a reference to the counters, and the loop below reads them straight away, so
    // this relies on Run returning only after the last job has ended.
    fl::SkyWorkers::Run(
        c.jobs, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); }, c.threads);
    for (int i = 0; i < c.jobs; ++i)
      EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1)
          << "job " << i << " of " << c.jobs << " on " << c.threads << " threads";
  }
  EXPECT_GE(fl::SkyWorkers::Count(), 1);
  EXPECT_LE(fl::SkyWorkers::Count(), fl::SkyWorkers::kMaxThreads);
}

const fl::Color kRock{0.4f, 0.45f, 0.55f, 1};
const fl::Color kAccent{1.0f, 0.9f, 0.4f, 1};

TEST(SkyParts, ARowPaintedInPartsOnManyThreadsIsTheRowPaintedWhole) {
  // A 1080-line screen's period (not a whole number of parts) and a narrow one.
  const int wide = fl::SkyScenery::PeriodFor(1920, 1080);
  // If the period were a whole number of parts, no part would be cut short at the right edge and
  // that case would go untested; should the period or the part size change, this fails instead of
  // letting the test weaken.
  ASSERT_NE(wide % fl::SkyScenery::kPartColumns, 0);
  for (fl::SkyStyle style :
       {fl::SkyStyle::Meadow, fl::SkyStyle::Desert, fl::SkyStyle::Night, fl::SkyStyle::Snow})
    for (fl::SkyLayerKind kind : {fl::SkyLayerKind::Far, fl::SkyLayerKind::Mid, fl::SkyLayerKind::Near})
      for (const int width : {wide, 500}) {
        const fl::SkyScenery::Look look{style, kind, 9, kRock, kAccent};
        // The row drawn in one go, every column at once.
        fl::SkyStrip reference(width, 90, true);
        fl::SkyScenery::PaintColumns(look, reference, 1.5f);
        const std::vector<std::uint32_t> whole = reference.Argb();
        // One thread is compared with the reference as well, so a failure with four threads alone
        // points to the sharing of the work and not to the drawing.
        for (const int threads : {1, 4}) {
          const std::vector<std::uint32_t> parts =
              fl::SkyScenery::Paint(look, width, 90, 1.5f, threads).Argb();
          // The loop indexes both pictures by the size of the first, so unequal sizes have to stop
          // the test here.
          ASSERT_EQ(whole.size(), parts.size());
          // Counting the differing pixels gives one message for each combination instead of one
          // for every wrong pixel.
          std::size_t differ = 0;
          for (std::size_t i = 0; i < whole.size(); ++i) differ += whole[i] != parts[i];
          EXPECT_EQ(differ, 0u) << "style " << static_cast<int>(style) << ", row " << static_cast<int>(kind)
                                << ", " << width << " wide, " << threads << " threads";
        }
      }
}

TEST(SkyParts, AWindowHoldsItsColumnsOfTheWholeAndNothingElse) {
  const fl::SkyScenery::Look look{fl::SkyStyle::Snow, fl::SkyLayerKind::Near, 4, kRock, kAccent};
  const int width = 1000, height = 70;
  fl::SkyStrip whole(width, height, true);
  fl::SkyScenery::PaintColumns(look, whole, 1.0f);
  const std::vector<std::uint32_t> expected = whole.Argb();
  // A middle window, the last (narrower) one and one past the end.
  struct Case {
    int first, end;
  };
  // The second window asks for columns up to 1152 of a strip 1000 wide, so only 768 to 999 exist,
  // 232 of them.
  for (const Case c : {Case{384, 768}, Case{768, 1152}, Case{990, 1000}}) {
    fl::SkyStrip window = fl::SkyStrip::Window(width, height, true, c.first, c.end);
    fl::SkyScenery::PaintColumns(look, window, 1.0f);
    // The buffer has the size of the whole strip and is filled with a marker value, so a pixel the
    // window did not write can be told from one it did.
    std::vector<std::uint32_t> got(expected.size(), 0x12345678u);
    window.ArgbInto(got.data());
    const int end = std::min(c.end, width);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Pixels lie row by row at the full width, not the window's: column 384 of row 2 is at 2 *
        // 1000 + 384 = 2384.
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (x >= c.first && x < end) {
          ASSERT_EQ(got[i], expected[i]) << "column " << x << ", row " << y;
        } else {
          ASSERT_EQ(got[i], 0x12345678u) << "a window wrote outside its columns, at column " << x;
        }
      }
    // Columns are numbered as in the whole strip, for the window too, so the same x is passed to
    // both.
    for (int x = c.first; x < end; ++x) EXPECT_EQ(window.TopOf(x), whole.TopOf(x)) << "column " << x;
    // Shapes that wrap round from the other end of the period are drawn in it too; what lies
    // outside it is not there.
    EXPECT_EQ(window.Coverage(c.first - 1, 0), 0.0f);
  }
}

TEST(SkyParts, AStarrySkyPaintedInPartsIsTheSkyPaintedWhole) {
  const fl::Color top{0.05f, 0.07f, 0.2f, 1}, bottom{0.2f, 0.25f, 0.45f, 1};
  // The sky drawn in one go, every column at once.
  fl::SkyStrip reference(1000, 300, false);
  fl::SkyScenery::SkyColumns(reference, top, bottom, 300, true, 5);
  const std::vector<std::uint32_t> whole = reference.Argb();
  for (const int threads : {1, 3}) {
    const std::vector<std::uint32_t> parts =
        fl::SkyScenery::Sky(top, bottom, 300, true, 5, 1000, 300, threads).Argb();
    ASSERT_EQ(whole.size(), parts.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) differ += whole[i] != parts[i];
    EXPECT_EQ(differ, 0u) << threads << " threads";
  }
}

// A frame of the sky from a painter on `threads` threads, through SDL's software renderer.
std::vector<std::uint32_t> PaintedFrame(const fl::SkyBackdrop& sky, int threads, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  EXPECT_NE(surface, nullptr);
  // A fatal assertion cannot be used in a function that returns a value, so a failure is recorded
  // above and an empty frame returned, which the caller refuses.
  if (!surface) return {};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  EXPECT_NE(renderer, nullptr);
  std::vector<std::uint32_t> out;
  if (renderer) {
    {
      // The painter is given the renderer, so the inner block ends its life before the renderer is
      // destroyed.
      fl::SkyPainter painter(renderer, SDL_PIXELFORMAT_RGB888, threads);
      fl::CameraProjection view;
      view.eye = {37, 2, -11};
      view.focalPixels = static_cast<float>(height);
      view.width = width;
      view.height = height;
      painter.Paint(&sky, {0, 0, 0, 1}, view, 3.0);
      // SDL may queue drawing commands; presenting carries them out, so the surface must not be
      // read before this.
      SDL_RenderPresent(renderer);
      out.resize(static_cast<std::size_t>(width) * height);
      // Rows are copied one at a time because the surface's pitch may be larger than the four
      // bytes a pixel that the row needs.
      for (int y = 0; y < height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * width],
                    static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    static_cast<std::size_t>(width) * 4);
    }
    // The renderer draws into the surface, so it goes first and the surface after it.
    SDL_DestroyRenderer(renderer);
  }
  SDL_FreeSurface(surface);
  return out;
}

TEST(SkyParts, APainterOnManyThreadsPaintsTheFrameOneThreadPaints) {
  EngineTestRuntime t;
  for (const char* style : {"meadow", "night", ""}) {
    fl::SceneObject* o = t.Build({{"name", std::string("Sky ") + style},
                                  {"components",
                                   {{{"type", "SkyBackdrop"},
                                     {"style", style},
                                     {"hillLayers", 3},
                                     {"clouds", 5},
                                     {"stars", 90},
                                     {"moon", true},
                                     {"seed", 3}}}}});
    const fl::SkyBackdrop& sky = *o->GetComponent<fl::SkyBackdrop>();
    // Both frames come from the same component with the same view and time, which leaves the
    // number of threads as the only difference.
    const std::vector<std::uint32_t> one = PaintedFrame(sky, 1, 960, 540);
    const std::vector<std::uint32_t> many = PaintedFrame(sky, 4, 960, 540);
    ASSERT_EQ(one.size(), many.size());
    // Two empty frames would compare as equal, so a failed set-up has to be caught here.
    ASSERT_FALSE(one.empty());
    std::size_t differ = 0, distinct = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
      differ += one[i] != many[i];
      // Counts the pixels that differ from the one before them; the first has none before it.
      distinct += i > 0 && one[i] != one[i - 1];
    }
    EXPECT_EQ(differ, 0u) << "style \"" << style << "\"";
    // Two blank frames would also match, so the picture must show some detail: 960 * 540 is 518400
    // pixels, and more than 5184 changes are needed. A plain gradient with one colour to a row
    // would give at most 539.
    EXPECT_GT(distinct, one.size() / 100) << "the sky was not painted";
  }
}

}  // namespace
}  // namespace fltest
