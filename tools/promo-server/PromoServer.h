#pragma once
// The promotion server's request handling: static files from one folder, never outside it, with
// an optional fault for tests of the game's error paths.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace promoserver {

enum class Fault {
  None,
  Slow,       // every body is sent a few bytes at a time with pauses
  Error,      // every request answers HTTP 500
  Truncated,  // the response announces the whole body but sends half of it, then hangs up
  Invalid,    // feeds (.json) are served as text that is not JSON
  NotImage,   // images are served as garbage bytes
};

std::optional<Fault> ParseFault(std::string_view name);

// The file a request path names below root, or none when the path is refused: a "..", a
// backslash or a control character in it, or a file that resolves outside root (through a link)
// or is not a regular file.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& canonicalRoot, const std::string& path);

// Installs the handlers and the access log (one line per request on stdout).
void Install(httplib::Server& server, const std::filesystem::path& canonicalRoot, Fault fault);

}  // namespace promoserver
