// Cost of the save the finish line makes: a store of 100 keys with 10 of them changed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
