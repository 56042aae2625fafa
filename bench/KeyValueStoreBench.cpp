// Cost of the save the finish line makes (a store of 100 keys with 10 of them changed), and the
// longest frame while another program holds the store's lock.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace {

void BM_SaveTenChangedKeysOfHundred(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("flipline-kv-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fl::KeyValueStore store;
  if (!store.Open(dir / "store.sqlite3")) {
    state.SkipWithError("cannot open the store file");
    return;
  }
  for (int i = 0; i < 100; ++i) store.SetInt("key " + std::to_string(i), i);
  store.Save();

  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (int i = 0; i < 10; ++i) store.SetInt("key " + std::to_string(i * 10), round * 1000 + i);
    state.ResumeTiming();
    if (!store.Save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveTenChangedKeysOfHundred)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The longest frame while another program holds the store's lock: frames of about 60 a second
// that change a value most frames and, for a few frames, make the finish line's saves (one per
// bike part). In the game's background modes no frame may wait on the file (budget 20 ms).
void BM_LongestFrameWhileStoreLocked(benchmark::State& state) {
  namespace fs = std::filesystem;
  const auto mode = static_cast<fl::KeyValueStore::SaveMode>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("flipline-kv-lock-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path file = dir / "store.sqlite3";
  double longestUs = 0;
  int frames = 0;
  for (auto _ : state) {
    fl::KeyValueStore store;
    store.SetSaveMode(mode);
    store.SetMergeRule("levelMax", fl::KeyValueStore::Merge::Up);
    if (!store.Open(file)) {
      state.SkipWithError("cannot open the store file");
      break;
    }
    for (int i = 0; i < 100; ++i) store.SetInt("key " + std::to_string(i), i);
    store.Flush(std::chrono::seconds(5));

    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    for (int frame = 0; frame < 120; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      store.SetInt("key " + std::to_string(frame % 100), frame);
      if (frame % 10 == 0) store.Save();
      if (frame >= 60 && frame < 64) {
        store.SetInt("levelMax", 2);
        for (int part = 0; part < 3; ++part) store.Save();
      }
      store.Pump();
      const double us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      longestUs = std::max(longestUs, us);
      ++frames;
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    if (!store.Flush(std::chrono::seconds(5)) || store.GetInt("levelMax") != 2) {
      state.SkipWithError("the progress did not reach the file after the lock");
      break;
    }
  }
  state.counters["longest_frame_ms"] = longestUs / 1000;
  state.counters["frames"] = frames;
  fs::remove_all(dir);
}
BENCHMARK(BM_LongestFrameWhileStoreLocked)
    ->Arg(static_cast<int>(fl::KeyValueStore::SaveMode::Worker))
    ->Arg(static_cast<int>(fl::KeyValueStore::SaveMode::Sliced))
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Start-up with a store of many keys, the game's own few among them (a store that another
// version of the game, or a mod, filled): Open() in the game's background mode, from the first
// call until the values are in memory and the writer holds the file. Run at 10,000 and 100,000
// keys, the cost should grow with the keys at most, at a small cost each.
void BM_StoreStartup(benchmark::State& state) {
  namespace fs = std::filesystem;
  const int keys = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() /
                       ("flipline-kv-start-bench-" + std::to_string(::getpid()) + "-" + std::to_string(keys));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "store.sqlite3";
  {
    // Written the way the store writes it, in one transaction.
    fl::KeyValueStore store;
    if (!store.Open(file)) {
      state.SkipWithError("cannot open the store file");
      return;
    }
    for (int i = 0; i < keys; ++i) store.SetInt("unused key " + std::to_string(i), i);
    store.SetInt("levelMax", 7);
    if (!store.Save()) {
      state.SkipWithError("cannot fill the store file");
      return;
    }
  }
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    fl::KeyValueStore store;
    store.SetSaveMode(fl::KeyValueStore::BackgroundMode());
    store.SetMergeRule("levelMax", fl::KeyValueStore::Merge::Up);
    const bool opened = store.Open(file);
    const int level = store.GetInt("levelMax");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
    if (!opened || level != 7) {
      state.SkipWithError("the store did not open with its values");
      break;
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["keys"] = keys;
  if (!micros.empty()) {
    state.counters["open_median_ms"] = micros[micros.size() / 2] / 1000;
    state.counters["open_max_ms"] = micros.back() / 1000;
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StoreStartup)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
