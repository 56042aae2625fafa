/*
 * Builds the file names of cached banner images and decides which files a cleanup may delete.
 * NameFor writes the names and IsPlainCacheName reads the same form back, so a change to one must
 * be matched in the other, or old files stay on disk. DeleteExpired works on a file list and a
 * time given by its caller, and checks folder, name and age before it deletes. No state is kept
 * between calls.
 */
#include "promo/BannerCache.h"

#include <cctype>
#include <cstdio>

namespace fs = std::filesystem;

namespace {

bool IsStemChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; }

bool IsDigits(std::string_view s, std::size_t maxLength) {
  if (s.empty() || s.size() > maxLength) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

// 32-bit FNV-1a as 8 hex digits: a short, stable tag of the original segment.
std::string HashTag(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  // Eight hex digits and the closing zero.
  char out[9];
  std::snprintf(out, sizeof out, "%08x", static_cast<unsigned>(h));
  return out;
}

// A name of the form stem "_" stamp [ "." ext ].
bool IsPlainCacheName(std::string_view name) {
  if (name.empty() || name.size() > BannerCache::kMaxNameLength) return false;
  std::string_view rest = name;
  const std::size_t dot = rest.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view ext = rest.substr(dot + 1);
    if (ext.empty() || ext.size() > BannerCache::kMaxExtensionLength) return false;
    for (unsigned char c : ext)
      if (!std::isalnum(c)) return false;
    rest = rest.substr(0, dot);
  }
  // The stem may hold underscores itself, so the last one marks the stamp: "a_b_1500" is stem
  // "a_b" and stamp 1500.
  const std::size_t underscore = rest.rfind('_');
  if (underscore == std::string_view::npos || underscore == 0) return false;
  std::string_view stamp = rest.substr(underscore + 1);
  if (!stamp.empty() && stamp.front() == '-') stamp.remove_prefix(1);
  // Ten digits are enough for the longest 32-bit stamp, 2147483648 after its minus sign.
  if (!IsDigits(stamp, 10)) return false;
  for (unsigned char c : rest.substr(0, underscore))
    if (!IsStemChar(c)) return false;
  return true;
}

}  // namespace

fs::path BannerCache::Folder(const fs::path& playerDir) {
  if (playerDir.empty()) return {};
  return playerDir / kFolderName;
}

// For "x/my pic.png" and stamp 7 the segment is "my pic.png"; the space becomes "_", which counts
// as a change, so the name is "my_pic-", eight hex digits, then "_7.png".
CacheFileName BannerCache::NameFor(std::string_view identity, std::int32_t stamp) {
  const std::size_t slash = identity.find_last_of("/\\");
  const std::string_view segment = slash == std::string_view::npos ? identity : identity.substr(slash + 1);
  const std::size_t dot = segment.rfind('.');
  std::string_view stemIn = segment, extIn;
  if (dot != std::string_view::npos) {
    stemIn = segment.substr(0, dot);
    extIn = segment.substr(dot + 1);
  }

  bool changed = false;
  std::string ext;
  for (unsigned char c : extIn) {
    if (std::isalnum(c) && ext.size() < kMaxExtensionLength) {
      ext += static_cast<char>(c);
    } else {
      changed = true;
    }
  }
  std::string stem;
  for (unsigned char c : stemIn) {
    if (IsStemChar(c)) {
      stem += static_cast<char>(c);
    } else {
      stem += '_';
      changed = true;
    }
  }
  if (stem.empty()) {
    stem = "banner";
    changed = true;
  }
  // Room for "_-2147483648" and ".12345678" within the length limit.
  constexpr std::size_t kMaxStem = kMaxNameLength - 12 - (1 + kMaxExtensionLength);
  // kMaxStem is 100 - 12 - 9 = 79. The tag takes 9 characters, "-" and 8 digits, so a stem that
  // gets one is first cut to 70.
  if (changed || stem.size() > kMaxStem) {
    if (stem.size() > kMaxStem - 9) stem.resize(kMaxStem - 9);
    stem += "-" + HashTag(segment);
  }

  CacheFileName out;
  out.Filename = std::move(stem);
  out.Filetype = ext.empty() ? std::string() : "." + ext;
  out.FullFilename = out.Filename + "_" + std::to_string(stamp) + out.Filetype;
  return out;
}

bool BannerCache::IsCacheFileName(std::string_view name) {
  if (IsPlainCacheName(name)) return true;
  // ".racer_1500.png.part-<pid>-<n>": left behind by a write that never finished.
  if (name.size() < 2 || name.front() != '.') return false;
  const std::string_view suffix = fl::LocalFiles::kPartSuffix;
  const std::size_t at = name.rfind(suffix);
  // Below 2 there would be no name between the leading "." and the suffix.
  if (at == std::string_view::npos || at < 2) return false;
  const std::string_view tail = name.substr(at + suffix.size());
  const std::size_t dash = tail.find('-');
  if (dash == std::string_view::npos || !IsDigits(tail.substr(0, dash), 10) ||
      !IsDigits(tail.substr(dash + 1), 10))
    return false;
  return IsPlainCacheName(name.substr(1, at - 1));
}

bool BannerCache::IsExpired(fl::LocalFiles::Time lastWrite, fl::LocalFiles::Time now) {
  return lastWrite + kMaxAge <= now;
}

std::vector<std::string> BannerCache::DeleteExpired(const fs::path& folder,
                                                    const std::vector<fl::LocalFileInfo>& files,
                                                    fl::LocalFiles::Time now) {
  std::vector<std::string> deleted;
  // With an empty folder, own would be empty too and would match files listed by a bare relative
  // name.
  if (folder.empty()) return deleted;
  // Adding a name and taking its parent drops a trailing separator, so "a/b/" and "a/b" both
  // compare as "a/b".
  const fs::path own = (folder / "x").lexically_normal().parent_path();
  for (const fl::LocalFileInfo& f : files) {
    const std::string name = f.path.filename().string();
    if (f.path.lexically_normal().parent_path() != own || !IsCacheFileName(name)) continue;
    if (!IsExpired(f.lastWrite, now)) continue;
    // A true result counts as a failure: the name is left out of the list and the loop goes on.
    if (!fl::LocalFiles::Delete(f.path)) deleted.push_back(name);
  }
  return deleted;
}

bool BannerCache::IsWebUrl(std::string_view url) {
  // Only the URL's side is lowered, so prefixes must be given in lower case.
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}
