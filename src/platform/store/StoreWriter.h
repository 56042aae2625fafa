#pragma once
// Writes the store's batches away from the game's frames. Two forms with one behaviour:
//   Worker: a thread of its own does every SQLite call; the game only hands batches over.
//   Sliced: for builds without threads, Pump() (called between frames) makes at most one attempt
//           and SQLite never waits for a lock, so a busy file costs a frame nothing.
// Either way a batch handed over while another waits is folded into it (the latest values win),
// a busy or failing file is tried again with growing pauses while the game plays on, and a file
// that was locked when the game started is opened as soon as it is free.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/store/StoreBatch.h"
#include "platform/store/StoreConnection.h"

namespace fl {

class StoreWriter {
 public:
  enum class Mode { Worker, Sliced };
  using Clock = std::chrono::steady_clock;

  // What the writer has to tell the game; collected by Take() on the game's thread.
  struct News {
    std::vector<LogLine> notes;
    std::map<std::string, int> kept;        // values the file kept over ours (merge rules)
    std::optional<StoreOpenResult> opened;  // a file that was busy at the start is now open
  };

  // connection: already open, or closed when the file was busy at the start (then it is opened
  // here once free).
  StoreWriter(Mode mode, std::unique_ptr<StoreConnection> connection, std::filesystem::path file,
              std::shared_ptr<const StoreKeyRules> rules);
  ~StoreWriter();  // one last attempt at whatever waits, then stops
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  void Submit(StoreBatch batch, std::shared_ptr<const StoreKeyRules> rules);
  // Sliced: one attempt when one is due. Both: hands back the news.
  News Pump();
  // Keeps trying (with short pauses) until everything handed over is written or the deadline
  // passes. True when the file holds it all.
  bool Flush(Clock::time_point deadline);
  // Nothing waits to be written or opened.
  bool Idle() const;
  // The file is open (or, when it was busy at the start, has been opened since).
  bool Open() const;

 private:
  enum class Step { None, Done, Retry };
  // One attempt at opening or writing; the lock is let go while SQLite works.
  Step StepLocked(std::unique_lock<std::mutex>& lock);
  void Loop();
  Clock::duration Backoff() const;

  const Mode mode_;
  const std::filesystem::path file_;
  std::unique_ptr<StoreConnection> connection_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  std::shared_ptr<const StoreKeyRules> rules_;
  std::optional<StoreBatch> pending_;
  bool needOpen_;
  bool connectionOpen_;
  bool busy_ = false;  // a batch or an open is in the writer's hands right now
  bool stop_ = false;
  bool flushing_ = false;  // someone waits in Flush(): no long pauses
  int failures_ = 0;       // attempts in a row that did not succeed
  Clock::time_point nextAttempt_{};
  News news_;
  std::thread thread_;
};

}  // namespace fl
