#include "PromoServer.h"

#include <httplib.h>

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

void Respond(const httplib::Request& req, httplib::Response& res, const fs::path& root, Fault fault) {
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
  if (fault == Fault::Invalid && file->extension() == ".json") {
    *body = "this is not a promotion feed {\"slots\": [";
  } else if (fault == Fault::NotImage && IsImage(*file)) {
    *body = Garbage(body->size());
  }

  auto shared = std::make_shared<std::string>(std::move(*body));
  if (fault == Fault::Slow) {
    res.set_content_provider(shared->size(), type, [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
      const std::size_t n = std::min<std::size_t>(length, 256);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return sink.write(shared->data() + offset, n);
    });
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

}  // namespace

std::optional<Fault> ParseFault(std::string_view name) {
  if (name == "none") return Fault::None;
  if (name == "slow") return Fault::Slow;
  if (name == "error") return Fault::Error;
  if (name == "truncated") return Fault::Truncated;
  if (name == "invalid") return Fault::Invalid;
  if (name == "notimage") return Fault::NotImage;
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

void Install(httplib::Server& server, const fs::path& canonicalRoot, Fault fault) {
  server.Get(".*", [canonicalRoot, fault](const httplib::Request& req, httplib::Response& res) {
    Respond(req, res, canonicalRoot, fault);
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
