/*
 * Decides which URLs may be fetched and converts between local paths and file URLs. Acceptable has
 * to pass before FilePathOf, which drops a fixed-length prefix unchecked. FileUrl and FilePathOf
 * mirror each other: what one escapes, the other decodes.
 */
#include "platform/net/WebClient.h"

#include <cctype>

namespace fl {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The scheme as written before the first ':', lower-cased; empty when the text has none.
std::string SchemeOf(const std::string& url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  // A colon after any other character ends no scheme: a/b:c yields an empty result.
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return Lower(std::string_view(url).substr(0, colon));
}

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

}  // namespace

std::string WebClient::BodyTooLarge(std::size_t cap) {
  return "body larger than " + std::to_string(cap) + " bytes";
}

bool WebClient::Acceptable(const std::string& url, bool* file, std::string* why) {
  // Code that reads the URL through c_str() would stop at the NUL and see a shorter address than
  // the one checked here.
  if (url.find('\0') != std::string::npos) {
    *why = "malformed URL";
    return false;
  }
  const std::string scheme = SchemeOf(url);
  const bool http = scheme == "http" || scheme == "https";
  *file = scheme == "file";
  // Only local files addressed from the root: "file://host/..." names another machine.
  if (!(http || (*file && Lower(std::string_view(url).substr(0, 8)) == "file:///"))) {
    *why = scheme.empty() ? "unsupported URL: no scheme" : "unsupported URL scheme \"" + scheme + "\"";
    return false;
  }
  return true;
}

std::optional<std::string> WebClient::FilePathOf(const std::string& url) {
  // "file://" is dropped and the path keeps its leading '/'.
  std::string_view rest = std::string_view(url).substr(7);
  // Cut before decoding, so an escaped %3F or %23 stays part of the file name. With neither mark
  // present, npos keeps the whole text.
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // Both digits must exist: a trailing %4 gives -1 and the URL is rejected. %41 gives 4 * 16 + 1
    // = 65, the letter A.
    const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    const char decoded = static_cast<char>(high * 16 + low);
    if (decoded == '\0') return std::nullopt;
    path += decoded;
    i += 2;
  }
  if (path.empty() || path.front() != '/') return std::nullopt;
  return path;
}

std::string WebClient::FileUrl(std::string_view absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  if (absolutePath.empty() || absolutePath.front() != '/') out += '/';
  for (const char ch : absolutePath) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // The slash stays so that directories survive. A % is escaped, as are ? and #, where
    // FilePathOf would otherwise cut the path; a space (0x20) becomes %20.
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace fl
