#pragma once
// File operations on the player's data folder (caches the game writes and reads back). Each one
// runs to completion when called and reports failure as an error code instead of throwing.
// Only regular files count: a symbolic link or a folder with a file's name is not a file here,
// so nothing is ever read, renewed or listed through a link.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace fl {

struct LocalFileInfo {
  std::filesystem::path path;
  std::filesystem::file_time_type lastWrite;
};

class LocalFiles {
 public:
  using Time = std::filesystem::file_time_type;

  // The local clock, in the time the file system stamps files with.
  static Time Now() { return Time::clock::now(); }

  // Whether a regular file is at path (a link is not followed).
  static bool Exists(const std::filesystem::path& path);

  // How far a write gets before it returns.
  //   Device: the bytes are flushed to the device before the rename, so even a power cut leaves
  //     the old file or the new one.
  //   Cache: no flush, which costs a large part of a small file's write; a crash or a kill of the
  //     game still leaves the old file or the new one, a power cut may leave a short or empty
  //     file. For caches, whose reader checks what it reads back and fetches it again.
  enum class Durability { Device, Cache };

  // Creates or replaces the file with exactly these bytes. The bytes go to a new temporary file
  // beside it first, which is then renamed over the target, so a crash or a full disk leaves the
  // old file or the new one, never half of one. Temporary names start with "." and the target's
  // name, followed by kPartSuffix.
  static std::error_code WriteAllBytes(const std::filesystem::path& path,
                                       const std::vector<unsigned char>& bytes,
                                       Durability durability = Durability::Device);
  static constexpr const char* kPartSuffix = ".part-";

  // Removes the file (a link itself, never what it points at). No file there is no error.
  static std::error_code Delete(const std::filesystem::path& path);

  // Last-write time of a regular file.
  static std::error_code SetLastWriteTime(const std::filesystem::path& path, Time time);
  static std::optional<Time> LastWriteTime(const std::filesystem::path& path,
                                           std::error_code* error = nullptr);

  // The regular files directly in folder (none from its sub-folders) with their last-write
  // times, in no particular order. A missing folder has no files.
  static std::vector<LocalFileInfo> ListFiles(const std::filesystem::path& folder,
                                              std::error_code* error = nullptr);

  // Creates the folder and its parents when missing.
  static std::error_code CreateFolder(const std::filesystem::path& folder);
};

}  // namespace fl
