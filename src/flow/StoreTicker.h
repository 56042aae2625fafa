#pragma once
// Counts frames and writes a growing counter to the store, saving every few frames. The counter
// starts from what the store already holds, so a restarted game carries on where the last save
// left it. After each save that succeeded it logs "StoreTicker: saved <n>" (on stderr, which is
// not buffered): whatever watches the game knows that <n> is on disk from that line on. Test
// scenes use it to check that killing the game at any moment never loses a finished save.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassBuilder.h"

class StoreTicker : public fl::Behaviour {
  FL_COMPONENT(StoreTicker)

 public:
  static void Describe(fl::ClassBuilder<StoreTicker>& c);

  std::string key = "ticks";
  int everyFrames = 3;
  // Each save also writes the counter under "<key>_<n mod spreadKeys>", so one save changes
  // several rows of the file and a torn save would show as rows that disagree.
  int spreadKeys = 4;

  void Start() override;
  void Update() override;

  int counter = 0;

 private:
  int framesSinceSave_ = 0;
};
