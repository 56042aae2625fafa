#pragma once
// The engine's debug log: plain text lines with a level. Every line goes to stderr (when its
// level is at or above the print threshold) and into a ring that tests and the state dump read.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class DebugLog {
 public:
  explicit DebugLog(std::size_t capacity = 4096) : capacity_(capacity) {}

  void Write(LogLevel level, std::string_view text);
  void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Lines at or above this level are printed to stderr; all lines are kept in the ring.
  void SetPrintLevel(LogLevel level) { printLevel_ = level; }
  LogLevel PrintLevel() const { return printLevel_; }

  const std::deque<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view text) const;
  std::size_t Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

  static const char* LevelName(LogLevel level);
  static bool ParseLevel(std::string_view name, LogLevel& out);

 private:
  std::size_t capacity_;
  LogLevel printLevel_ = LogLevel::Info;
  std::deque<LogLine> lines_;
};

}  // namespace fl
