/*
 * Serves integers from a map and carries changes to SQLite, either through its own connection or
 * through a background writer that takes the connection over. Setters and deletions mark keys in
 * dirty_, Save turns the marks into a batch, and values the file kept come back through TakeKept.
 * After Open just one of writer_ and connection_ is set, which is why methods test writer_ first.
 * In a background mode Pump must keep being called, because the writer's log lines, kept values
 * and late-opened contents enter memory only there.
 */
#include "platform/store/KeyValueStore.h"

#include <utility>

#include "platform/core/BuildThreads.h"
#include "platform/core/DebugLog.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreWriter.h"

namespace fl {

namespace {
constexpr const char* kLogPrefix = "key-value store: ";
// The first open may wait this long for another program's lock: the game has not started yet.
constexpr int kOpenWaitMs = 500;
}  // namespace

KeyValueStore::SaveMode KeyValueStore::BackgroundMode() {
  return kBuildHasThreads ? SaveMode::Worker : SaveMode::Sliced;
}

KeyValueStore::KeyValueStore(DebugLog* log) : log_(log), rules_(std::make_shared<StoreKeyRules>()) {}

KeyValueStore::~KeyValueStore() {
  writer_.reset();
  connection_.reset();
}

long KeyValueStore::SqliteCallsOnThisThread() { return StoreConnection::CallsOnThisThread(); }

void KeyValueStore::SetMergeRule(const std::string& key, Merge merge) {
  // The rules are copied, changed and swapped in, never edited in place, because a writer may be
  // using the set it was given on its own thread. It gets the new set with the next Submit.
  auto rules = std::make_shared<StoreKeyRules>(*rules_);
  rules->SetMerge(key, merge);
  rules_ = std::move(rules);
}

void KeyValueStore::SetValueCheck(const std::string& key, ValueCheck check) {
  auto rules = std::make_shared<StoreKeyRules>(*rules_);
  rules->SetCheck(key, std::move(check));
  rules_ = std::move(rules);
}

void KeyValueStore::SetValueCheckForPrefix(const std::string& prefix, ValueCheck check) {
  auto rules = std::make_shared<StoreKeyRules>(*rules_);
  rules->SetCheckForPrefix(prefix, std::move(check));
  rules_ = std::move(rules);
}

void KeyValueStore::Log(std::vector<LogLine>& notes) const {
  if (log_) {
    for (const LogLine& line : notes) log_->Write(line.level, line.text);
  }
  notes.clear();
}

void KeyValueStore::Fail(const std::string& text) const {
  if (log_) log_->Error(kLogPrefix + text);
}

bool KeyValueStore::Open(const std::filesystem::path& file) {
  // The old writer ends before a new connection is made, so reopening the same file does not leave
  // two at work on it.
  writer_.reset();
  connection_ = std::make_unique<StoreConnection>();
  file_ = file;
  values_.clear();
  dirty_.clear();
  unreadable_.clear();
  touched_.clear();
  clearAll_ = false;
  clearedSinceOpen_ = false;

  std::vector<LogLine> notes;
  StoreOpenResult opened = connection_->Open(file, *rules_, kOpenWaitMs, notes);
  Log(notes);
  values_ = std::move(opened.values);
  unreadable_ = std::move(opened.unreadable);
  // The next Save must write these. TakeBatch looks their values up in values_, where a missing
  // key would mean a deletion.
  for (const auto& [key, value] : opened.pending) dirty_.insert(key);
  openBusy_ = opened.status == StoreOpenResult::Status::Busy;

  // A busy file gets a writer too, which goes on trying to open it. So the connection no longer
  // waits for locks, and openBusy_, which only serves the retry in Save, is cleared. The result is
  // still false for a busy file.
  if (mode_ != SaveMode::Immediate && (connection_->IsOpen() || openBusy_)) {
    connection_->SetBusyTimeout(0);
    writer_ = std::make_unique<StoreWriter>(
        mode_ == SaveMode::Worker ? StoreWriter::Mode::Worker : StoreWriter::Mode::Sliced,
        std::move(connection_), file, rules_);
    openBusy_ = false;
  }
  return opened.status == StoreOpenResult::Status::Usable;
}

bool KeyValueStore::IsOpen() const {
  if (writer_) return writer_->Open();
  return connection_ && connection_->IsOpen();
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  touched_.insert(key);
  const auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    // Setting the same value again costs no write, but the key already counts as touched for a
    // late open.
    if (it->second == value) return;
    it->second = value;
  }
  dirty_.insert(key);
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
  touched_.insert(key);
  if (values_.erase(key) > 0 || unreadable_.count(key) > 0) dirty_.insert(key);
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  // Earlier changes need no writing once the table is emptied. Keys set after this collect in
  // dirty_ afresh and go out in the same batch as the clearing.
  dirty_.clear();
  unreadable_.clear();
  clearAll_ = true;
  clearedSinceOpen_ = true;
}

bool KeyValueStore::HasUnsavedChanges() const {
  // Save clears dirty_ at the hand-over, so the writer has to be asked whether the batch is still
  // on its way.
  return clearAll_ || !dirty_.empty() || (writer_ && !writer_->Idle());
}

// Builds the batch from current values: a key set to 1, 2 and then 3 goes out once, as 3, and a
// dirty key without a value goes out as a deletion. The marks stay until AfterWrite, so a failed
// write loses no change.
StoreBatch KeyValueStore::TakeBatch() {
  StoreBatch batch;
  batch.clearAll = clearAll_;
  for (const std::string& key : dirty_) {
    const auto it = values_.find(key);
    batch.changes[key] = it != values_.end() ? std::optional<int>(it->second) : std::nullopt;
  }
  return batch;
}

void KeyValueStore::AfterWrite() {
  // Must run before dirty_ is cleared: these keys were just rewritten or deleted, so their old
  // unreadable values no longer count.
  for (const std::string& key : dirty_) unreadable_.erase(key);
  dirty_.clear();
  clearAll_ = false;
}

void KeyValueStore::TakeKept(const std::map<std::string, int>& kept) {
  // The file was further along for these keys: show its value, unless the game has moved further
  // still since the write (the rule itself says which is further).
  for (const auto& [key, value] : kept) {
    const auto it = values_.find(key);
    // With a highest-wins rule, a kept 7 against 5 in memory gives 7, and against 9 gives 9. A key
    // deleted since stays absent.
    if (it != values_.end()) it->second = rules_->Prefer(key, value, it->second);
  }
}

void KeyValueStore::TakeLateOpen(StoreOpenResult& opened) {
  if (clearedSinceOpen_) return;  // the game emptied the store since; the save will empty the file
  for (auto& [key, value] : opened.values) {
    if (!touched_.count(key)) {
      values_[key] = value;
    } else if (const auto it = values_.find(key); it != values_.end()) {
      // Changed by the game meanwhile: its value stands, except where the key's direction says
      // the file's is further along (the open level the game set to 1 when it found none).
      it->second = rules_->Prefer(key, it->second, value);
    }
  }
  for (const std::string& key : opened.unreadable) {
    if (!touched_.count(key)) unreadable_.insert(key);
  }
  for (const auto& [key, value] : opened.pending) {
    if (!touched_.count(key)) dirty_.insert(key);
  }
}

bool KeyValueStore::Save() {
  if (writer_) {
    // Pumped first, so that a late open or kept values are merged before the batch is built.
    Pump();
    if (clearAll_ || !dirty_.empty()) {
      writer_->Submit(TakeBatch(), rules_);
      AfterWrite();
    }
    return true;
  }

  if (openBusy_ && connection_) {
    // The file was locked when the store opened: try once more, now that a save wants it.
    std::vector<LogLine> notes;
    StoreOpenResult opened = connection_->Open(file_, *rules_, kOpenWaitMs, notes);
    Log(notes);
    openBusy_ = opened.status == StoreOpenResult::Status::Busy;
    TakeLateOpen(opened);
  }
  if (!connection_ || !connection_->IsOpen()) return false;
  if (!HasUnsavedChanges()) return true;

  const StoreWriteResult written = connection_->Write(TakeBatch(), *rules_);
  if (written.status != StoreWriteResult::Status::Written) {
    Fail("saving " + file_.string() + " failed while " + written.failedWhile + ": " + written.error +
         "; the previously saved values are kept");
    return false;
  }
  // Reached only after a successful write; clearing the marks any earlier would forget changes
  // that a failed save has to keep.
  AfterWrite();
  TakeKept(written.kept);
  return true;
}

bool KeyValueStore::Flush(std::chrono::milliseconds limit) {
  // Without a writer the limit plays no part: Save writes before it returns, and its result is the
  // answer.
  if (!writer_) return Save();
  Save();
  const bool done = writer_->Flush(StoreWriter::Clock::now() + limit);
  // Takes in what the writer reported while it was finishing, so its log lines and kept values
  // arrive even if no frame follows.
  Pump();
  if (!done) {
    Fail("the last changes could not be written to " + file_.string() + " within " +
         std::to_string(limit.count()) + " ms; they are kept in memory");
  }
  return done;
}

void KeyValueStore::Pump() {
  if (!writer_) return;
  StoreWriter::News news = writer_->Pump();
  Log(news.notes);
  TakeKept(news.kept);
  if (news.opened) TakeLateOpen(*news.opened);
}

}  // namespace fl
