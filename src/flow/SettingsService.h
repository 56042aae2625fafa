#pragma once
// Holds the player's settings for the running game, puts them into effect (audio mixer, window,
// touch controls, tilt, the controls' bindings, the ghost) and saves every change to the settings file at
// once.

#include <filesystem>
#include <functional>

#include "platform/core/EngineModule.h"
#include "platform/core/Settings.h"

namespace fl {
class Runtime;
}

class SettingsService final : public fl::EngineModule {
 public:
  // An empty file keeps changes for this run only (headless runs, tests without a file).
  SettingsService(fl::Runtime& rt, fl::Settings settings, std::filesystem::path file);

  const fl::Settings& Current() const { return settings_; }
  const std::filesystem::path& File() const { return file_; }
  // Changes the settings, brings them into range, applies and saves them.
  void Change(const std::function<void(fl::Settings&)>& edit);
  // Puts every setting into effect on the modules present now. At start-up a window size given
  // on the command line wins over the file's, so the window size is left alone then.
  void Apply(bool windowSize = true);
  int SavedCount() const { return saved_; }

 private:
  fl::Runtime& rt_;
  fl::Settings settings_;
  std::filesystem::path file_;
  int saved_ = 0;
};

// Adds the service (once) and applies the settings; returns it. sizeGiven: the window's size came
// from the command line, which wins over the settings file's until the player changes it.
SettingsService& AddSettingsService(fl::Runtime& rt, const fl::Settings& settings,
                                    const std::filesystem::path& file, bool sizeGiven = false);
