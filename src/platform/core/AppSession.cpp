#include "platform/core/AppSession.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/core/BuildList.h"
#include "platform/core/DataPaths.h"
#include "platform/core/QuitSignals.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StateDump.h"
#include "platform/input/InputTimeline.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/KeyValueStore.h"

namespace fl {

AppSession::AppSession(AppOptions options) : options_(std::move(options)) {
  // Frame lengths of uneven frames come from this seed, the same for the same seed.
  unevenState_ = options_.unevenFramesSeed.value_or(0) * 2654435761u + 1;
}

AppSession::~AppSession() = default;

bool AppSession::ReachedEnd() const {
  if (options_.frames && rt_->FrameCount() >= *options_.frames) return true;
  if (options_.seconds && rt_->Time() + 1e-9 >= *options_.seconds) return true;
  return false;
}

std::optional<int> AppSession::Start(const Application::Setup& setup) {
  // Before the window system starts, which then leaves SIGHUP to us; from here on a hang-up (and,
  // headless, an interrupt or a terminate) ends the run like the window's close.
  quitSignals_ = std::make_unique<QuitSignals>(options_.headless);
  RuntimeOptions ro;
  ro.gameDataDir = options_.gameDataDir.empty() ? Application::FindGameDataDir() : options_.gameDataDir;
  ro.playerDir = options_.playerDir.empty() ? DefaultPlayerDir() : options_.playerDir;
  folderLock_ = std::make_unique<DataFolderLock>();
  rt_ = std::make_unique<Runtime>(ro);
  Runtime& rt = *rt_;
  rt.Log().SetPrintLevel(options_.logLevel);

  try {
    rt.Build() = BuildList::Load(ro.gameDataDir);
  } catch (const LoadError& e) {
    std::cerr << "flipline: " << e.what() << "\n";
    return 2;
  }
  // A scene the build list does not have is a usage error, found before the player's folder is
  // touched.
  int sceneIndex = 0;
  if (!options_.scene.empty()) {
    char* end = nullptr;
    long n = std::strtol(options_.scene.c_str(), &end, 10);
    if (end && *end == '\0')
      sceneIndex = static_cast<int>(n);
    else
      sceneIndex = rt.Build().IndexOf(options_.scene);
    if (!rt.Build().At(sceneIndex)) {
      std::cerr << "flipline: there is no scene \"" << options_.scene << "\" in the build list (scenes 0 to "
                << static_cast<int>(rt.Build().Scenes().size()) - 1 << ", by index or name)\n";
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(ro.playerDir, ec);
  std::string lockMessage;
  switch (folderLock_->Acquire(ro.playerDir, lockMessage)) {
    case DataFolderLock::Result::Held:
      break;
    case DataFolderLock::Result::InUse:
      std::cerr << "flipline: " << lockMessage << "\n";
      return 2;
    case DataFolderLock::Result::Unavailable:
      rt.Log().Warning(lockMessage);
      break;
  }
  // Frames never wait for the store's file: saves go to its writer.
  rt.Store().SetSaveMode(KeyValueStore::BackgroundMode());

  timeline_ = std::make_unique<InputTimeline>();
  try {
    if (setup) setup(rt, *timeline_, options_);
  } catch (const LoadError& e) {
    // Something the game cannot start without (its font, for one).
    std::cerr << "flipline: " << e.what() << "\n";
    return 2;
  }
  Application::BindAppKeys(rt, timeline_.get());

  // After the setup, which tells the store about the game's keys (needed to salvage a damaged file).
  rt.Store().Open(StoreFile(ro.playerDir));

  if (!options_.inputFile.empty()) {
    std::string error;
    if (!timeline_->LoadFile(options_.inputFile, error)) {
      std::cerr << "flipline: " << error << "\n";
      return 2;
    }
  }

  try {
    rt.LoadSceneNow(sceneIndex);
  } catch (const LoadError& e) {
    std::cerr << "flipline: " << e.what() << "\n";
    return 2;
  }

  // The pacer never waits before the first frame: it is drawn as soon as the scene is up.
  last_ = Clock::now();
  if (!options_.frameTimesFile.empty())
    frameMicros_.reserve(1 << 16);  // grown before the ride, not during it
  return std::nullopt;
}

double AppSession::NextFrameLength(std::optional<double> realSeconds) {
  if (options_.headless && options_.unevenFramesSeed) {
    // Frame lengths of 7 to 40 ms in whole microseconds.
    unevenState_ = unevenState_ * 1664525u + 1013904223u;
    const unsigned micros = 7000 + (unevenState_ >> 8) % 33001;
    return micros / 1e6;
  }
  if (options_.headless) return Application::kHeadlessFrameSeconds;
  double dt;
  if (realSeconds) {
    dt = *realSeconds;
  } else {
    // Real time, paced to the display's refresh.
    auto now = Clock::now();
    if (!options_.unpaced) {
      const Runtime::DisplayPacing& display = rt_->GetDisplayPacing();
      pacer_.SetDisplay(display.presentWaits, display.refreshHz);
      const auto target = pacer_.StartAt(now);
      if (now < target) {
        std::this_thread::sleep_until(target);
        now = Clock::now();
      }
    }
    dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }
  dt = std::min(0.1, dt);
  // Whole microseconds: what a recorded ride keeps of the frame's length, to the bit.
  return std::round(dt * 1e6) / 1e6;
}

bool AppSession::Frame(std::optional<double> realSeconds) {
  Runtime& rt = *rt_;
  // The run ends where the last frame left it quitting or at its asked length, on a quit signal,
  // or on a quit the input timeline asks for before this frame.
  const auto end = [this] {
    ended_ = true;
    return false;
  };
  if (ended_) return false;
  if (rt.QuitRequested() || ReachedEnd()) return end();
  if (quitSignals_->Raised()) {
    rt.Log().Info(std::string("quitting on ") + QuitSignals::Name(quitSignals_->Signal()));
    rt.Quit();
    return end();
  }
  timeline_->ApplyDue(rt, rt.Time());
  if (rt.QuitRequested()) return end();
  const double dt = NextFrameLength(realSeconds);
  const bool timeFrames = !options_.frameTimesFile.empty();
  const auto start = timeFrames ? Clock::now() : Clock::time_point{};
  rt.Frame(dt);
  // Between frames: the store's writer reports back (and, without threads, makes its attempt).
  rt.Store().Pump();
  if (timeFrames)
    frameMicros_.push_back(std::chrono::duration<float, std::micro>(Clock::now() - start).count());
  return true;
}

void AppSession::SaveNow() {
  if (rt_) rt_->Store().Flush(std::chrono::seconds(1));
}

int AppSession::Finish() {
  Runtime& rt = *rt_;
  // The quit-time save is written before the program ends; a file another program keeps locked
  // gets a few seconds, then the game ends anyway and says what was not saved.
  rt.Store().Flush(std::chrono::seconds(5));

  if (!options_.frameTimesFile.empty()) {
    std::ofstream out(options_.frameTimesFile);
    for (float us : frameMicros_) out << us << "\n";
    // Flushed before the check: a full disk only shows once the buffer is written.
    out.flush();
    if (!out) {
      std::cerr << "flipline: cannot write the frame times to " << options_.frameTimesFile << "\n";
      return 1;
    }
  }

  if (!options_.dumpFile.empty()) {
    std::string text = MakeStateDump(rt).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (options_.dumpFile == "-") {
      const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
      if (std::fflush(stdout) != 0 || !written) {
        std::cerr << "flipline: cannot write the dump to the standard output\n";
        return 1;
      }
    } else {
      std::ofstream out(options_.dumpFile, std::ios::binary);
      out << text;
      out.flush();
      if (!out) {
        std::cerr << "flipline: cannot write the dump to " << options_.dumpFile << "\n";
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace fl
