#include "PromoServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

namespace promoserver {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

std::string ContentType(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

bool IsImage(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return body;
}

// Bytes that no image decoder takes: a fixed pattern, so runs are repeatable.
std::string Garbage(std::size_t size) {
  std::string out(size, '\0');
  unsigned x = 12345;
  for (char& c : out) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>((x >> 16) & 0xff);
  }
  out[0] = 'G';  // never a PNG or JPEG signature
  return out;
}

constexpr std::size_t kHugeBytes = 64 * 1024 * 1024;
constexpr std::size_t kHugeChunk = 64 * 1024;
// Longest a hung request is held: tests end it sooner by stopping the server.
constexpr auto kLongestHang = std::chrono::seconds(120);

// Waits in short steps until the server is stopping or the time is up; false when stopping.
bool Pause(std::chrono::milliseconds time, const std::atomic<bool>& stopping) {
  const auto until = std::chrono::steady_clock::now() + time;
  while (!stopping.load()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return true;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(20)));
  }
  return false;
}

// A feed of the right shape whose members all have the wrong types.
const char* const kWrongTypesFeed =
    R"({"slots": [{"slotid": 31, "adurl": ["https://play.example.com/store/apps/details?id=x"],)"
    R"( "imgurl": {"url": "http://127.0.0.1/img/racer_main.png?1"}}, "3a", 7, null, true],)"
    R"( "version": "one"})";

// Byte `at` of a huge body: a feed is preceded by spaces (still valid JSON, so only the size
// refuses it), anything else is followed by a repeating filler.
char HugeByte(const std::string& file, bool json, std::size_t at) {
  if (json) {
    const std::size_t pad = kHugeBytes - std::min(file.size(), kHugeBytes);
    return at < pad ? ' ' : file[at - pad];
  }
  return at < file.size() ? file[at] : static_cast<char>('a' + at % 26);
}

void Respond(const httplib::Request& req, httplib::Response& res, const fs::path& root, Fault fault,
             const std::atomic<bool>& stopping) {
  if (fault == Fault::Hang) {
    Pause(kLongestHang, stopping);
    res.status = 503;
    res.set_content("promotion server: gave up holding the request\n", "text/plain");
    return;
  }
  if (fault == Fault::Error) {
    res.status = 500;
    res.set_content("promotion server: injected error\n", "text/plain");
    return;
  }
  const std::optional<fs::path> file = Resolve(root, req.path);
  if (!file) {
    const bool refused = req.path.find("..") != std::string::npos || req.path.find('\\') != std::string::npos;
    res.status = refused ? 403 : 404;
    res.set_content(refused ? "refused\n" : "not found\n", "text/plain");
    return;
  }
  std::optional<std::string> body = ReadFile(*file);
  if (!body) {
    res.status = 500;
    res.set_content("cannot read the file\n", "text/plain");
    return;
  }
  std::string type = ContentType(*file);
  const bool json = file->extension() == ".json";
  if (fault == Fault::Invalid && json) {
    *body = "this is not a promotion feed {\"slots\": [";
  } else if (fault == Fault::WrongTypes && json) {
    *body = kWrongTypesFeed;
  } else if (fault == Fault::NotImage && IsImage(*file)) {
    *body = Garbage(body->size());
  } else if (fault == Fault::Bomb && IsImage(*file)) {
    *body = PngDeclaring(100000, 100000);
    type = "image/png";
  }

  auto shared = std::make_shared<std::string>(std::move(*body));
  if (fault == Fault::Slow) {
    res.set_content_provider(shared->size(), type,
                             [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               const std::size_t n = std::min<std::size_t>(length, 256);
                               std::this_thread::sleep_for(std::chrono::milliseconds(50));
                               return sink.write(shared->data() + offset, n);
                             });
  } else if (fault == Fault::Drip) {
    res.set_content_provider(shared->size(), type,
                             [shared, &stopping](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (!Pause(std::chrono::milliseconds(100), stopping) || !sink.is_writable())
                                 return false;
                               return sink.write(shared->data() + offset, 1);
                             });
  } else if (fault == Fault::Huge || fault == Fault::HugeChunked) {
    // Made piece by piece as it is sent, so the server never holds the whole body.
    auto piece = [shared, json](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
      std::string out(std::min({length, kHugeChunk, kHugeBytes - offset}), '\0');
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = HugeByte(*shared, json, offset + i);
      return sink.write(out.data(), out.size());
    };
    if (fault == Fault::Huge) {
      res.set_content_provider(kHugeBytes, type, piece);
    } else {
      res.set_chunked_content_provider(type, [piece](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= kHugeBytes) {
          sink.done();
          return true;
        }
        return piece(offset, kHugeChunk, sink);
      });
    }
  } else if (fault == Fault::Truncated) {
    // Content-Length says the whole body; half of it goes out and the connection is dropped.
    const std::size_t half = shared->size() / 2;
    res.set_content_provider(shared->size(), type,
                             [shared, half](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               if (offset >= half) return false;
                               return sink.write(shared->data() + offset, std::min(length, half - offset));
                             });
  } else {
    res.set_content(*shared, type);
  }
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= static_cast<unsigned char>(bytes[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  png += typed;
  PutBigEndian(png, Crc32(typed, 0));
}

}  // namespace

std::optional<Fault> ParseFault(std::string_view name) {
  if (name == "none") return Fault::None;
  if (name == "slow") return Fault::Slow;
  if (name == "error") return Fault::Error;
  if (name == "truncated") return Fault::Truncated;
  if (name == "invalid") return Fault::Invalid;
  if (name == "notimage") return Fault::NotImage;
  if (name == "hang") return Fault::Hang;
  if (name == "drip") return Fault::Drip;
  if (name == "huge") return Fault::Huge;
  if (name == "hugechunked") return Fault::HugeChunked;
  if (name == "wrongtypes") return Fault::WrongTypes;
  if (name == "bomb") return Fault::Bomb;
  return std::nullopt;
}

std::optional<fs::path> Resolve(const fs::path& canonicalRoot, const std::string& path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7f || c == '\\') return std::nullopt;
  // Segment by segment: "..", "." and empty segments are refused, not resolved.
  fs::path relative;
  std::size_t from = 1;
  while (from <= path.size()) {
    std::size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    const std::string segment = path.substr(from, to - from);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    relative /= segment;
    from = to + 1;
  }
  if (relative.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path file = fs::canonical(canonicalRoot / relative, ec);
  if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
  // A link inside the folder must not lead out of it.
  const std::string rootText = canonicalRoot.string();
  const std::string fileText = file.string();
  if (fileText.size() <= rootText.size() || fileText.compare(0, rootText.size(), rootText) != 0 ||
      fileText[rootText.size()] != '/')
    return std::nullopt;
  return file;
}

std::string PngDeclaring(std::uint32_t width, std::uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  PutChunk(png, "IHDR", header);
  // A zlib stream of one stored block of 64 zero bytes (the start of the first row).
  std::string idat = "\x78\x01\x01";
  idat += std::string("\x40\x00\xbf\xff", 4);
  idat += std::string(64, '\0');
  PutBigEndian(idat, (64u << 16) | 1u);  // Adler-32 of 64 zero bytes
  PutChunk(png, "IDAT", idat);
  PutChunk(png, "IEND", "");
  return png;
}

void Install(httplib::Server& server, const fs::path& canonicalRoot, Fault fault,
             const std::atomic<bool>& stopping) {
  // Headers and body go out as separate writes; without TCP_NODELAY every response after the
  // first on a kept-open connection waits for the peer's delayed ACK (about 40 ms a picture).
  server.set_tcp_nodelay(true);
  // The feed and the pictures are public: a game in a web page on another origin may read them.
  // Every answer says so, errors included, so that the page sees the status and not a CORS error.
  server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
  // A browser's preflight, for a page that sends more than a plain GET.
  server.Options(".*", [](const httplib::Request&, httplib::Response& res) {
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, HEAD, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "*");
    res.set_header("Access-Control-Max-Age", "600");
  });
  server.Get(".*", [canonicalRoot, fault, &stopping](const httplib::Request& req, httplib::Response& res) {
    Respond(req, res, canonicalRoot, fault, stopping);
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // The path as requested may hold anything; control characters are not let into the log.
    std::string path;
    for (unsigned char c : req.path) {
      if (c < 0x20 || c == 0x7f) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        path += hex;
      } else {
        path += static_cast<char>(c);
      }
    }
    std::printf("%s %s %d\n", req.method.c_str(), path.c_str(), res.status);
    std::fflush(stdout);
  });
}

}  // namespace promoserver
