#pragma once
// One run of the game, from the command line's options to the dump: starting (runtime, store,
// first scene), one frame at a time, and finishing (the quit-time save, frame times, dump).
// The desktop runs its frames in a loop; a browser page runs one per animation frame, which is
// why a run is an object that lives between frames rather than the body of a function.

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/FramePacer.h"

namespace fl {

class DataFolderLock;
class InputTimeline;
class QuitSignals;
class Runtime;

class AppSession {
 public:
  explicit AppSession(AppOptions options);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  // Sets the run up and loads the first scene. Returns nothing when frames may run, otherwise
  // the process exit code (2 for bad data, a bad timeline or a folder in use).
  std::optional<int> Start(const Application::Setup& setup);

  // Runs one frame. realSeconds: how long the frame lasted where the host measures it (a
  // browser's animation frame); none: the run measures (and, in a window, paces) it itself.
  // Returns false once the run has ended (quit, or the asked frames or seconds).
  bool Frame(std::optional<double> realSeconds = std::nullopt);

  // Saves what the game would save at quit, now, and keeps running (a browser page that goes out
  // of sight may never come back).
  void SaveNow();

  // Ends the run: the quit-time save, the frame times and the dump. Returns the exit code.
  int Finish();

  Runtime& Rt() { return *rt_; }
  const AppOptions& Options() const { return options_; }
  bool ReachedEnd() const;

 private:
  using Clock = std::chrono::steady_clock;
  double NextFrameLength(std::optional<double> realSeconds);

  AppOptions options_;
  std::unique_ptr<QuitSignals> quitSignals_;
  // Made before the runtime so it is let go only after the store's last write.
  std::unique_ptr<DataFolderLock> folderLock_;
  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<InputTimeline> timeline_;
  FramePacer pacer_;
  Clock::time_point last_;
  unsigned unevenState_ = 0;
  std::vector<float> frameMicros_;
  bool ended_ = false;
};

}  // namespace fl
