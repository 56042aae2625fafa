/*
 * Batches gather in one pending slot, and StepLocked makes a single attempt at opening the file or
 * writing that slot. The worker's Loop, or Pump and Flush in Sliced mode, time the attempts by
 * nextAttempt_. The mutex guards the shared state but is let go during SQLite work, with busy_
 * marking that gap. Results collect in news_ until Pump hands them over. In Worker mode only the
 * thread touches the connection once it has started.
 */
#include "platform/store/StoreWriter.h"

#include <algorithm>
#include <string>
#include <utility>

namespace fl {

namespace {
const std::string kLogPrefix = "key-value store: ";
constexpr auto kFirstPause = std::chrono::milliseconds(50);
constexpr auto kLongestPause = std::chrono::seconds(2);
}  // namespace

// The connection must not be null. needOpen_ reads the member connection_, because the parameter
// of that name is spelled differently and already moved from; the thread starts last, when the
// fields it uses are set.
StoreWriter::StoreWriter(Mode mode, std::unique_ptr<StoreConnection> connection, std::filesystem::path file,
                         std::shared_ptr<const StoreKeyRules> rules)
    : mode_(mode),
      file_(std::move(file)),
      connection_(std::move(connection)),
      rules_(std::move(rules)),
      needOpen_(!connection_->IsOpen()),
      connectionOpen_(connection_->IsOpen()) {
  if (needOpen_) nextAttempt_ = Clock::now() + kFirstPause;
  if (mode_ == Mode::Worker) thread_ = std::thread([this] { Loop(); });
}

StoreWriter::~StoreWriter() {
  if (mode_ == Mode::Worker) {
    {
      // Setting the flag under the mutex keeps the worker from missing it between its check and
      // its wait.
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (pending_ && connectionOpen_) StepLocked(lock);
  lock.unlock();
  connection_->Close();
}

// After 1, 2 and 3 failures the pause is 50, 100 and 200 ms; at the seventh it doubles to 3200 and
// is cut to 2000. While flushing it stays at 50.
StoreWriter::Clock::duration StoreWriter::Backoff() const {
  Clock::duration pause = kFirstPause;
  for (int i = 1; i < failures_ && pause < kLongestPause; ++i) pause *= 2;
  pause = std::min<Clock::duration>(pause, kLongestPause);
  return flushing_ ? std::min<Clock::duration>(pause, kFirstPause) : pause;
}

void StoreWriter::Submit(StoreBatch batch, std::shared_ptr<const StoreKeyRules> rules) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_ = std::move(rules);
    if (pending_) {
      pending_->FoldIn(std::move(batch));
    } else {
      pending_ = std::move(batch);
    }
  }
  wake_.notify_all();
}

bool StoreWriter::Idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A batch being written has already left pending_, so busy_ has to be asked as well.
  return !busy_ && !needOpen_ && !pending_;
}

bool StoreWriter::Open() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connectionOpen_;
}

StoreWriter::Step StoreWriter::StepLocked(std::unique_lock<std::mutex>& lock) {
  // Takes its own reference, because Submit may replace rules_ while the lock is released.
  const std::shared_ptr<const StoreKeyRules> rules = rules_;
  if (needOpen_) {
    busy_ = true;
    lock.unlock();
    std::vector<LogLine> notes;
    StoreOpenResult opened = connection_->Open(file_, *rules, 0, notes);
    lock.lock();
    busy_ = false;
    if (opened.status == StoreOpenResult::Status::Busy) {
      // Said once when the game started; the tries after it stay quiet.
      ++failures_;
      nextAttempt_ = Clock::now() + Backoff();
      settled_.notify_all();
      return Step::Retry;
    }
    needOpen_ = false;
    failures_ = 0;
    connectionOpen_ = opened.status == StoreOpenResult::Status::Usable;
    for (LogLine& line : notes) news_.notes.push_back(std::move(line));
    if (connectionOpen_)
      news_.notes.push_back({LogLevel::Info, kLogPrefix + file_.string() + " is free again; opened it"});
    news_.opened = std::move(opened);
    settled_.notify_all();
    return Step::Done;
  }
  if (!pending_ || !connectionOpen_) return Step::None;

  StoreBatch batch = std::move(*pending_);
  // A moved-from optional still counts as holding a value, so it is reset here; a Submit during
  // the write then starts a new batch instead of folding into an emptied one.
  pending_.reset();
  busy_ = true;
  lock.unlock();
  const StoreWriteResult written = connection_->Write(batch, *rules);
  lock.lock();
  busy_ = false;
  if (written.status == StoreWriteResult::Status::Written) {
    if (failures_ > 0) {
      // failures_ counts only the misses: two failed tries and this one make 3.
      news_.notes.push_back({LogLevel::Info, kLogPrefix + "saved " + file_.string() + " after " +
                                                 std::to_string(failures_ + 1) + " tries"});
    }
    failures_ = 0;
    for (const auto& [key, value] : written.kept) news_.kept[key] = value;
    settled_.notify_all();
    return Step::Done;
  }
  // The batch waits again, under anything handed over since (that is newer).
  if (pending_) batch.FoldIn(std::move(*pending_));
  pending_ = std::move(batch);
  // Only the first failure in a row is reported, so a long lock doesn't fill the log.
  if (failures_ == 0) {
    if (written.status == StoreWriteResult::Status::Busy) {
      news_.notes.push_back({LogLevel::Warning, kLogPrefix + "saving " + file_.string() +
                                                    " waits: " + written.error +
                                                    " (another program holds the file); the game goes on and "
                                                    "saves as soon as it is free"});
    } else {
      news_.notes.push_back({LogLevel::Error, kLogPrefix + "saving " + file_.string() + " failed while " +
                                                  written.failedWhile + ": " + written.error +
                                                  "; the previously saved values are kept, trying again"});
    }
  }
  ++failures_;
  nextAttempt_ = Clock::now() + Backoff();
  settled_.notify_all();
  return Step::Retry;
}

void StoreWriter::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (stop_) {
      // Quitting: one more try at what waits, without pauses; the game already flushed.
      if (pending_ && connectionOpen_) StepLocked(lock);
      break;
    }
    const bool work = needOpen_ || (pending_ && connectionOpen_);
    if (!work) {
      wake_.wait(lock);
      continue;
    }
    // A Submit ends the wait early, but this check sends the thread back to sleep until the pause
    // is over. Flush gets through because it moves nextAttempt_ to now.
    if (Clock::now() < nextAttempt_) {
      wake_.wait_until(lock, nextAttempt_);
      continue;
    }
    StepLocked(lock);
  }
  lock.unlock();
  connection_->Close();
}

StoreWriter::News StoreWriter::Pump() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (mode_ == Mode::Sliced && Clock::now() >= nextAttempt_) StepLocked(lock);
  News out = std::move(news_);
  // Without a fresh News, the moved-from opened would still count as set and be handed over again.
  news_ = News{};
  return out;
}

bool StoreWriter::Flush(Clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Also settled when opening ended without a usable file, since no attempt could write then;
  // Flush still returns false if a batch waits.
  auto settled = [&] { return !busy_ && ((!needOpen_ && !pending_) || (!needOpen_ && !connectionOpen_)); };
  flushing_ = true;
  nextAttempt_ = Clock::now();
  if (mode_ == Mode::Worker) {
    wake_.notify_all();
    settled_.wait_until(lock, deadline, settled);
  } else {
    while (!settled() && Clock::now() < deadline) {
      if (Clock::now() >= nextAttempt_) {
        StepLocked(lock);
      } else {
        const auto until = std::min(nextAttempt_, deadline);
        lock.unlock();
        std::this_thread::sleep_until(until);
        lock.lock();
      }
    }
  }
  flushing_ = false;
  return !busy_ && !needOpen_ && !pending_;
}

}  // namespace fl
