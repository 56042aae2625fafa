/*
 * Wraps zlib's one-call functions for whole in-memory buffers; the packed form does not carry its
 * unpacked size, so callers must keep it.
 */
#include "platform/core/Deflate.h"

#include <zlib.h>

namespace fl {

std::string DeflateBytes(std::string_view bytes) {
  // Worst-case room going in; compress2 overwrites size with the length really written.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

std::optional<std::string> InflateBytes(std::string_view packed, std::size_t size) {
  std::string out(size, '\0');
  uLongf got = static_cast<uLongf>(size);
  uLong used = static_cast<uLong>(packed.size());
  // Output longer than size fails in zlib, shorter leaves got below size, and bytes after the
  // stream leave used below packed.size().
  if (uncompress2(reinterpret_cast<Bytef*>(out.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                  &used) != Z_OK ||
      got != size || used != packed.size())
    return std::nullopt;
  return out;
}

std::uint32_t Crc32(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace fl
