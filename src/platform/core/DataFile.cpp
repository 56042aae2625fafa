#include "platform/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace fl {

namespace {

std::string WhyNotRegularMode(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "is a folder, not a file";
  return "is not a regular file";
}

// Closes the descriptor on every way out of Read.
struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string DataFile::WhyNotRegular(const std::filesystem::path& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "cannot be read";
  return WhyNotRegularMode(st.st_mode);
}

int DataFile::OpenRegular(const std::filesystem::path& path, std::string& error) {
  // Checked before opening: opening a pipe for reading waits for a writer, and opening some
  // devices does something by itself.
  if (std::string why = WhyNotRegular(path); !why.empty()) {
    error = why;
    return -1;
  }
  // Non-blocking in case the file was swapped for a pipe since the check; the descriptor's own
  // kind is what counts.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot be read";
    return -1;
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    error = known ? WhyNotRegularMode(st.st_mode) : "cannot be read";
    ::close(fd);
    return -1;
  }
  return fd;
}

bool DataFile::Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& text,
                    std::string& error) {
  text.clear();
  FileCloser file{OpenRegular(path, error)};
  if (file.fd < 0) return false;
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    error = "cannot be read";
    return false;
  }
  const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = tooLarge;
    return false;
  }
  text.reserve(static_cast<std::size_t>(st.st_size));
  // Read to the end rather than to the size stat gave: a file may grow while it is read.
  char chunk[64 * 1024];
  while (true) {
    const ssize_t n = ::read(file.fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot be read";
      text.clear();
      return false;
    }
    if (n == 0) return true;
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      error = tooLarge;
      text.clear();
      return false;
    }
    text.append(chunk, static_cast<std::size_t>(n));
  }
}

std::size_t DataFile::JsonDepth(std::string_view text, std::size_t stopAbove) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) deepest = depth;
        if (deepest > stopAbove) return deepest;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

bool DataFile::ParseJson(std::string_view text, Json& out, std::string& error) {
  // Checked before parsing, so a deep document never becomes a tree at all.
  if (JsonDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  out = Json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) {
    out = Json();
    error = kNotJson;
    return false;
  }
  return true;
}

}  // namespace fl

namespace fl {

namespace {

// Writes value as compact JSON into out, stopping once out holds more than limit characters.
// Recursion goes one level per character written, so it never goes deeper than limit.
void DumpUpTo(const Json& value, std::size_t limit, std::string& out) {
  if (out.size() > limit) return;
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const Json& e : value) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      DumpUpTo(e, limit, out);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      out += Json(it.key().substr(0, limit)).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ':';
      DumpUpTo(it.value(), limit, out);
    }
    out += '}';
  } else if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    out += Json(s.substr(0, limit)).dump(-1, ' ', false, Json::error_handler_t::replace);
  } else {
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

std::string DataFile::Shown(std::string_view text) {
  if (text.size() <= kShownChars) return std::string(text);
  return std::string(text.substr(0, kShownChars - 3)) + "...";
}

std::string DataFile::ShownValue(const Json& value) {
  std::string out;
  DumpUpTo(value, kShownChars, out);
  return Shown(out);
}

}  // namespace fl
