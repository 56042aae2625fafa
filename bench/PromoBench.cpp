// Promotion figures, in the process on the real game: both banner sets built from a promotion
// server on the loopback (tools/promo-server serving a copy of data/promo) with ten banners,
// three main banners and seven backscreen tiles, on an empty player folder, so every image comes
// over the network; then the refresh every five seconds once every chosen image is held in
// memory. bench/run starts the server and names it in FLIPLINE_PROMO_BASE
// ("http://127.0.0.1:PORT"); without it the benchmarks report an error and measure nothing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "LoopbackSite.h"
#include "game/GameSetup.h"
#include "platform/core/DataPaths.h"
#include "platform/core/Runtime.h"
#include "platform/net/ImageRequest.h"
#include "platform/net/WebModule.h"
#include "promo/ZPX_Manager.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBackscreenTiles = 7;  // with the three main banners: ten banners

double Micros(Clock::time_point since) {
  return std::chrono::duration<double, std::micro>(Clock::now() - since).count();
}

// The whole game on a runtime with a fresh player folder, as the program sets it up headless.
struct PromoGame : flbench::BenchGame {
  explicit PromoGame(const std::string& base) : BenchGame("flipline-promo-bench-") {
    GameOptions game;
    game.headless = true;
    game.display = false;
    game.audio = false;
    InstallGame(*rt, nullptr, game);
    fl::SceneObject* o = rt->Instantiate("PromoManager");
    manager = o ? o->GetComponent<ZPX_Manager>() : nullptr;
    if (manager) {
      manager->ZPX_AdURL = base + "/ad/1.json";
      manager->ZPX_AdURL_Backscreen = base + "/ad/2.json";
      manager->Backscreen_AdLimit = kBackscreenTiles;
    }
  }
  bool Ready() const { return manager->Main_ZPXReady() && manager->Backscreen_ZPXReady(); }
  // Frames as fast as they go until both sets are complete; false after five wall seconds.
  bool FramesUntilReady(int* frames = nullptr) {
    const auto start = Clock::now();
    int n = 0;
    while (!Ready()) {
      if (Clock::now() - start > std::chrono::seconds(5)) return false;
      rt->Frame(1.0 / 60.0);
      ++n;
    }
    if (frames) *frames = n;
    return true;
  }
  int Banners() const {
    int n = 0;
    for (const auto& t : manager->Main_BannerTextures) n += t && !t->IsEmpty();
    for (const auto& t : manager->Backscreen_BannerTextures) n += t && !t->IsEmpty();
    return n;
  }

  ZPX_Manager* manager = nullptr;
};

const char* PromoBase(benchmark::State& state) {
  const char* base = std::getenv("FLIPLINE_PROMO_BASE");
  if (!base || !*base) state.SkipWithError("FLIPLINE_PROMO_BASE is not set (bench/run starts the server)");
  return base;
}

// Wall time from the manager's first frame until both sets are complete, images downloaded.
void BM_PromoSetsFromLoopback(benchmark::State& state) {
  const char* base = PromoBase(state);
  if (!base) return;
  std::vector<double> micros;
  int banners = 0;
  for (auto _ : state) {
    PromoGame g(base);
    if (!g.manager) {
      state.SkipWithError("no PromoManager template");
      return;
    }
    const auto start = Clock::now();
    if (!g.FramesUntilReady()) {
      state.SkipWithError("the banner sets did not complete within 5 s");
      return;
    }
    micros.push_back(Micros(start));
    state.SetIterationTime(micros.back() / 1e6);
    banners = g.Banners();
  }
  state.counters["sets_median_ms"] = flbench::Percentile(micros, 0.5) / 1000;
  state.counters["sets_max_ms"] = flbench::Percentile(micros, 1.0) / 1000;
  state.counters["banners"] = banners;
}
BENCHMARK(BM_PromoSetsFromLoopback)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

// The refresh (both sets drawn again) once every image it can choose is in memory: the frame
// time it adds, i.e. the refresh calls and the frames until both sets are complete again, less
// what those frames cost without a refresh.
void BM_PromoRefreshFromMemory(benchmark::State& state) {
  const char* base = PromoBase(state);
  if (!base) return;
  PromoGame g(base);
  if (!g.manager || !g.FramesUntilReady()) {
    state.SkipWithError("the banner sets did not complete");
    return;
  }
  // Refresh until no new image turns up for a while: every banner the rotation can choose has
  // been downloaded once.
  for (int quiet = 0, i = 0; quiet < 20 && i < 400; ++i) {
    const std::size_t held = g.manager->CachedURLs.size();
    g.manager->ResetMainBanners();
    g.manager->ResetBackscreenBanners();
    if (!g.FramesUntilReady()) {
      state.SkipWithError("a refresh did not complete");
      return;
    }
    quiet = g.manager->CachedURLs.size() == held ? quiet + 1 : 0;
  }
  std::vector<double> idle;
  for (int i = 0; i < 200; ++i) {
    const auto start = Clock::now();
    g.rt->Frame(1.0 / 60.0);
    idle.push_back(Micros(start));
  }
  const double idleFrame = flbench::Percentile(idle, 0.5);
  const std::size_t held = g.manager->CachedURLs.size();
  std::vector<double> cost;
  int frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    g.manager->ResetMainBanners();
    g.manager->ResetBackscreenBanners();
    if (!g.FramesUntilReady(&frames)) {
      state.SkipWithError("a refresh did not complete");
      return;
    }
    cost.push_back(std::max(0.0, Micros(start) - frames * idleFrame));
    state.SetIterationTime(cost.back() / 1e6);
  }
  if (g.manager->CachedURLs.size() != held) state.SkipWithError("a measured refresh loaded a new image");
  state.counters["refresh_median_us"] = flbench::Percentile(cost, 0.5);
  state.counters["refresh_max_us"] = flbench::Percentile(cost, 1.0);
  state.counters["refresh_frames"] = frames;
  state.counters["idle_frame_us"] = idleFrame;
}
BENCHMARK(BM_PromoRefreshFromMemory)->Unit(benchmark::kMicrosecond)->Iterations(100)->UseManualTime();

// A banner of the largest size the caps allow, 2048 x 2048, as a PNG: smooth colours with rings
// over them, about 1.2 MB, under the banner byte cap like a real banner of that size.
std::vector<unsigned char> LargestBannerPng() {
  constexpr int kSide = 2048;
  std::vector<unsigned char> px(static_cast<std::size_t>(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      unsigned char* p = &px[(static_cast<std::size_t>(y) * kSide + x) * 4];
      p[0] = static_cast<unsigned char>(x / 8);
      p[1] = static_cast<unsigned char>(y / 8);
      p[2] = static_cast<unsigned char>(((x * x + y * y) >> 9) & 0xff);
      p[3] = 255;
    }
  std::vector<unsigned char> png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &png, kSide, kSide, 4, px.data(), kSide * 4);
  return png;
}

// The longest frame of the game's thread while a 2048 x 2048 banner is fetched from the loopback
// and decoded: every frame from the request's start until the waiting side holds the texture,
// with a millisecond between frames as a running game leaves (frames are 16 ms apart on the
// phones). A decode on the game's thread shows up here as one long frame. Argument 1: the
// decode worker of a build with threads; 0: the form without threads, which decodes in the
// frame the transfer is seen done, as the game always did before the worker.
void BM_PromoLargestBannerFrames(benchmark::State& state) {
  const auto worker = std::make_shared<fl::ImageDecodeWorker>(
      state.range(0) ? fl::ImageDecodeWorker::Mode::Worker : fl::ImageDecodeWorker::Mode::Inline);
  const std::vector<unsigned char> png = LargestBannerPng();
  if (png.size() > ZPX_Manager::kBannerCaps.maxBytes) {
    state.SkipWithError("the test banner is over the banner byte cap");
    return;
  }
  flbench::LoopbackSite server;
  server.anyOther = std::string(png.begin(), png.end());
  if (!server.Start()) {
    state.SkipWithError("no loopback server");
    return;
  }
  flbench::BenchGame g("flipline-banner-bench-");
  fl::WebModule& web = fl::AddWebModule(*g.rt);
  std::vector<double> longest;
  std::vector<double> waits;
  int frames = 0;
  for (auto _ : state) {
    const auto begin = Clock::now();
    auto request =
        fl::ImageRequest::Get(web.Client(), server.Base() + "/banner.png", ZPX_Manager::kBannerCaps, worker);
    double worst = 0;
    frames = 0;
    for (;;) {
      const auto start = Clock::now();
      g.rt->Frame(1.0 / 60.0);
      // What the waiting task does in the frame it resumes in.
      const bool done = request->IsDone();
      const fl::TexturePtr image = done ? request->Image() : nullptr;
      worst = std::max(worst, Micros(start));
      ++frames;
      if (done) {
        if (!image || image->Width() != 2048) state.SkipWithError(("no banner: " + request->Error()).c_str());
        break;
      }
      if (Clock::now() - begin > std::chrono::seconds(10)) {
        state.SkipWithError("the banner did not arrive within 10 s");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waits.push_back(Micros(begin));
    longest.push_back(worst);
    state.SetIterationTime(worst / 1e6);
  }
  state.counters["longest_frame_median_ms"] = flbench::Percentile(longest, 0.5) / 1000;
  state.counters["longest_frame_max_ms"] = flbench::Percentile(longest, 1.0) / 1000;
  state.counters["banner_wait_median_ms"] = flbench::Percentile(waits, 0.5) / 1000;
  state.counters["frames"] = frames;
  state.counters["png_kb"] = static_cast<double>(png.size()) / 1024;
}
BENCHMARK(BM_PromoLargestBannerFrames)
    ->ArgName("worker")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime();

// Many banners, fetched one after another as the game fetches them: the three main banners and
// a backscreen set of the rest, every image a file of its own on an empty player folder, from a
// site on the loopback that serves the feeds and copies of data/promo's pictures. The wall time
// from the manager's first frame until both sets are complete. Run at 10 and 100 banners, the
// cost should grow with the banners and stay small for each.
// Application ids of one width: a link names every id it contains, so "tile1" must not be a part
// of "tile10".
std::string Padded(int i) {
  std::string digits = std::to_string(i);
  return std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

void BM_PromoBannersFromLoopback(benchmark::State& state) {
  const int banners = static_cast<int>(state.range(0));
  const int tiles = banners - 3;
  const fs::path img = fs::path(FLIPLINE_SOURCE_DATA_DIR) / "promo" / "img";
  auto read = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const char* games[] = {"diver", "drift", "farm", "flipline", "hopper", "racer", "rocket", "slope"};
  flbench::LoopbackSite site;
  std::ostringstream main, back;
  main << "{\"slots\": [";
  for (int i = 0; i < 3; ++i) {
    const std::string path = "/img/main" + std::to_string(i) + ".png";
    site.files[path] = read(img / (std::string(games[i]) + "_main.png"));
    // The main feed lists its screens from the last to the first.
    main << (i ? "," : "") << "{\"slotid\": \"" << (3 - i) << "a\", \"adurl\": "
         << "\"https://play.google.com/store/apps/details?id=com.bench.main" << i << "\", \"imgurl\": \"@"
         << path << "?1\"}";
  }
  main << "]}";
  back << "{\"slots\": [";
  for (int i = 0; i < tiles; ++i) {
    const std::string path = "/img/tile" + std::to_string(i) + ".png";
    site.files[path] = read(img / (std::string(games[i % 8]) + "_tile.png"));
    back << (i ? "," : "") << "{\"slotid\": \"" << (i % 3 + 1) << "a\", \"adurl\": "
         << "\"https://play.google.com/store/apps/details?id=com.bench.tile" << Padded(i)
         << "\", \"imgurl\": \"@" << path << "?1\"}";
  }
  back << "]}";
  if (!site.Start()) {
    state.SkipWithError("no loopback server");
    return;
  }
  auto named = [&](std::string feed) {
    for (std::size_t at; (at = feed.find('@')) != std::string::npos;) feed.replace(at, 1, site.Base());
    return feed;
  };
  site.files["/ad/1.json"] = named(main.str());
  site.files["/ad/2.json"] = named(back.str());
  std::vector<double> micros;
  int got = 0;
  int frames = 0;
  for (auto _ : state) {
    PromoGame g(site.Base());
    if (!g.manager) {
      state.SkipWithError("no PromoManager template");
      return;
    }
    g.manager->Backscreen_AdLimit = tiles;
    const auto start = Clock::now();
    if (!g.FramesUntilReady(&frames)) {
      state.SkipWithError("the banner sets did not complete within 5 s");
      return;
    }
    micros.push_back(Micros(start));
    state.SetIterationTime(micros.back() / 1e6);
    got = g.Banners();
  }
  if (got != banners) state.SkipWithError(("only " + std::to_string(got) + " banners arrived").c_str());
  state.counters["banners"] = got;
  state.counters["sets_median_ms"] = flbench::Percentile(micros, 0.5) / 1000;
  state.counters["sets_max_ms"] = flbench::Percentile(micros, 1.0) / 1000;
  state.counters["per_banner_ms"] = flbench::Percentile(micros, 0.5) / 1000 / banners;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_PromoBannersFromLoopback)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7)
    ->UseManualTime();

}  // namespace
