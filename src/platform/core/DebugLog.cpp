/*
 * Keeps each line in a bounded queue and prints it when its level reaches the threshold. The
 * lookups read that queue alone, so a line pushed out by newer ones is no longer found.
 */
#include "platform/core/DebugLog.h"

#include <cstdio>

namespace fl {

void DebugLog::Write(LogLevel level, std::string_view text) {
  if (level >= printLevel_ && level != LogLevel::Off) {
    // The length is passed explicitly because a string_view need not end in a NUL.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  // Added first, trimmed after: with capacity 3, a fourth line drops the oldest.
  lines_.push_back({level, std::string(text)});
  while (lines_.size() > capacity_) lines_.pop_front();
}

std::vector<std::string> DebugLog::Texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

bool DebugLog::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts whole-line matches, not substrings.
std::size_t DebugLog::Count(std::string_view text) const {
  std::size_t n = 0;
  for (const auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

const char* DebugLog::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      return "off";
  }
  return "?";
}

// Names are case-sensitive, and out keeps its old value when none matches.
bool DebugLog::ParseLevel(std::string_view name, LogLevel& out) {
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
    if (name == LevelName(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

}  // namespace fl
