#pragma once
// The banner image cache files: where they live, what they are called and when they are old.
//
// A cache file is named after the last path segment of the image's identity and its version
// stamp: ".../racer.png?1500" -> "racer_1500.png". The segment comes from the promotion feed, so
// the name is reduced to a plain file name before it touches the disk: letters, digits, "_" and
// "-" in the stem, a short alphanumeric extension, at most kMaxNameLength characters, no path
// separators and no "..". A name that had to be changed or shortened gets a hash of the original
// segment, so two different images never share a file.
//
// The files live in a folder of their own inside the player's data folder, and the cleanup only
// deletes files in that folder whose names have the cache form; the store and every other file
// of the player are never touched.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/LocalFiles.h"

struct CacheFileName {
  std::string Filename;      // the stem: the segment without its extension, made safe
  std::string Filetype;      // the extension with its leading ".", or empty
  std::string FullFilename;  // Filename + "_" + stamp + Filetype
};

class BannerCache {
 public:
  static constexpr const char* kFolderName = "zpx_cache";
  static constexpr std::size_t kMaxNameLength = 100;
  static constexpr std::size_t kMaxExtensionLength = 8;  // after the "."
  // A file not written or used for this long is deleted: 30 days.
  static constexpr std::chrono::seconds kMaxAge{2'592'000};

  // The cache folder in the player's data folder; empty when that is empty.
  static std::filesystem::path Folder(const std::filesystem::path& playerDir);

  // The cache file name of an image identity and version stamp.
  static CacheFileName NameFor(std::string_view identity, std::int32_t stamp);

  // Whether a name has the form NameFor gives (or is a temporary file left by an interrupted
  // write of one), so the cleanup may delete it.
  static bool IsCacheFileName(std::string_view name);

  // Whether a file last written at lastWrite is old enough to be deleted at now: 30 days after
  // its last write or later.
  static bool IsExpired(fl::LocalFiles::Time lastWrite, fl::LocalFiles::Time now);

  // Deletes the listed cache files of folder that are expired at now; returns their names.
  // Files outside folder, files of sub-folders and files without the cache form are kept.
  static std::vector<std::string> DeleteExpired(const std::filesystem::path& folder,
                                                const std::vector<fl::LocalFileInfo>& files,
                                                fl::LocalFiles::Time now);

  // Whether an image URL may be fetched from the network: http or https only.
  static bool IsWebUrl(std::string_view url);
};
