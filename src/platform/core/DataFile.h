#pragma once
// Reading the files the game is given: scenes, templates, the build list, settings and input
// timelines. Only regular files are read (a named pipe would block the start for ever, a device
// like /dev/zero never ends), each within a size limit, and JSON within a nesting limit, so a
// hostile or broken file gives a clear error instead of a hang, a crash or all the memory.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/ClassInfo.h"

namespace fl {

class DataFile {
 public:
  // Deepest nesting of arrays and objects in a JSON data file. The richest template is a few
  // levels deep; the parsed tree is copied and printed recursively, so depth costs stack.
  static constexpr std::size_t kMaxJsonDepth = 256;
  // Largest scene, template or build list read (the biggest shipped scene is about 130 KB).
  static constexpr std::size_t kMaxJsonBytes = 16 * 1024 * 1024;

  // Empty when path names a regular file (links are followed); otherwise why not, as
  // "cannot be read" (missing), "is a folder, not a file" or "is not a regular file".
  static std::string WhyNotRegular(const std::filesystem::path& path);

  // Opens a regular file for reading: the descriptor (to close), or -1 with the reason in error
  // (as WhyNotRegular). Never waits, whatever the path names.
  static int OpenRegular(const std::filesystem::path& path, std::string& error);

  // Reads a whole regular file of at most maxBytes into text. On failure returns false with the
  // reason in error, without the file name (as WhyNotRegular, or
  // "is larger than N bytes"). A pipe or device is never opened for reading in a way that blocks.
  static bool Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                   std::string& error);

  // Deepest array/object nesting of JSON text, counting no further than stopAbove + 1. Brackets
  // inside strings do not count; for text that is not valid JSON the figure may be off, but the
  // parser rejects such text anyway.
  static std::size_t JsonDepth(std::string_view text, std::size_t stopAbove);

  static constexpr const char* kNotJson = "not valid JSON";

  // Parses JSON text nested at most kMaxJsonDepth deep. False with the reason in error
  // (kNotJson, or "nested deeper than 256 levels").
  static bool ParseJson(std::string_view text, Json& out, std::string& error);

  // A bad value as an error message shows it: at most kShownChars characters, the rest cut to
  // "...". Only what is shown is ever formatted, so a huge or deep value costs nothing more.
  static constexpr std::size_t kShownChars = 60;
  static std::string Shown(std::string_view text);
  static std::string ShownValue(const Json& value);
};

}  // namespace fl
