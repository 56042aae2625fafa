#pragma once
// One game per player data folder. Two games on one folder each read the store once and write
// their own view back, so the one that saves last can undo the other's progress; the store merges
// the keys that have a direction, but settings and counters would still fight. The lock is an
// advisory flock() on a file in the folder, holding the pid of the game that has it, so a second
// game can say which process is in the way. The kernel lets go of it when the process ends,
// however it ends, so a killed game never leaves the folder locked.

#include <filesystem>
#include <string>

namespace fl {

class DataFolderLock {
 public:
  enum class Result {
    Held,         // this process has the folder
    InUse,        // another process has it
    Unavailable,  // no lock could be made (read-only folder, no permission, a link in its place)
  };
  static constexpr const char* kFileName = "flipline.lock";

  DataFolderLock() = default;
  ~DataFolderLock() { Release(); }
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // message: for InUse and Unavailable, a sentence for the player.
  Result Acquire(const std::filesystem::path& folder, std::string& message);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace fl
