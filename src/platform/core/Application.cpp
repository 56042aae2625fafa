/*
 * Hands one run from its options to AppSession and then to the frame loop, and finds the game's
 * data starting from the running program's path.
 */
#include "platform/core/Application.h"

#include "platform/core/AppSession.h"
#include "platform/core/DataPaths.h"
#include "platform/core/FrameLoop.h"
#include "platform/input/AppKeys.h"

namespace fl {

Application::Application(AppOptions options) : options_(std::move(options)) {}
Application::~Application() = default;

std::filesystem::path Application::FindGameDataDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // If the link cannot be read, the search gets an empty program path; if it finds nothing, "data"
  // is taken relative to the working directory.
  const std::filesystem::path found =
      FindGameData(ec ? std::filesystem::path{} : exe, FLIPLINE_SOURCE_DATA_DIR);
  return found.empty() ? std::filesystem::path("data") : found;
}

void Application::BindAppKeys(Runtime& rt, InputTimeline* timeline) { fl::BindAppKeys(rt, timeline); }

int Application::Run(const Setup& setup) {
  auto session = std::make_unique<AppSession>(options_);
  // A failed start ends the run with its exit code before any frame.
  if (std::optional<int> failed = session->Start(setup)) return *failed;
  return RunFrameLoop(std::move(session));
}

}  // namespace fl
