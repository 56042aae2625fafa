#pragma once
// The promotion server's request handling: static files from one folder, never outside it, with
// an optional fault for tests of the game's error paths.

#include <atomic>
#include <cstddef>
#include <cstdint>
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
  Slow,         // every body is sent a few bytes at a time with pauses
  Error,        // every request answers HTTP 500
  Truncated,    // the response announces the whole body but sends half of it, then hangs up
  Invalid,      // feeds (.json) are served as text that is not JSON
  NotImage,     // images are served as garbage bytes
  Hang,         // the request is read and never answered: not even a status line goes out
  Drip,         // every body goes out one byte every 100 ms, far slower than any client waits
  Huge,         // every body is 64 MiB (announced in Content-Length): the file, then filler
  HugeChunked,  // the same 64 MiB sent chunked, so no length is known in advance
  WrongTypes,   // feeds (.json) are JSON whose members have the wrong types
  Bomb,         // images are a small, well-formed PNG that declares 100000 x 100000 pixels
};

std::optional<Fault> ParseFault(std::string_view name);

// The file a request path names below root, or none when the path is refused: a "..", a
// backslash or a control character in it, or a file that resolves outside root (through a link)
// or is not a regular file.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& canonicalRoot,
                                             const std::string& path);

// Installs the handlers and the access log (one line per request on stdout). Requests held open
// by a fault (hang, drip) end once stopping is set, so set it before stopping the server.
void Install(httplib::Server& server, const std::filesystem::path& canonicalRoot, Fault fault,
             const std::atomic<bool>& stopping);

// The image the bomb fault serves: PNG signature, a header of width x height RGBA pixels and a
// tiny data chunk, every CRC right, so only a size check before decoding refuses it.
std::string PngDeclaring(std::uint32_t width, std::uint32_t height);

}  // namespace promoserver
