// The store file as found on the disk: any bytes where the save should be. Opening must either
// read it or move it aside and start empty; the store must then work.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/DebugLog.h"
#include "platform/store/KeyValueStore.h"

namespace {
const std::filesystem::path& Folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("flipline-fuzz-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Folder() / "store.db";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(Folder(), ec))
    std::filesystem::remove_all(e.path(), ec);
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  fl::DebugLog log;
  log.SetPrintLevel(fl::LogLevel::Off);
  {
    fl::KeyValueStore store(&log);
    if (!store.Open(file)) __builtin_trap();  // a writable folder always yields a usable store
    for (const auto& [key, value] : store.All()) (void)store.GetInt(key, value);
    store.SetInt("fuzz", static_cast<int>(size));
    store.DeleteKey("level");
    if (!store.Save()) __builtin_trap();
  }
  // What was saved reads back.
  fl::KeyValueStore again(&log);
  if (!again.Open(file) || again.GetInt("fuzz", -1) != static_cast<int>(size)) __builtin_trap();
  return 0;
}
