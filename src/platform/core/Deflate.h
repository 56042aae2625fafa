#pragma once
// Packing bytes small (zlib's deflate) and the CRC-32 that files check their contents with.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fl {

std::string DeflateBytes(std::string_view bytes);
// The bytes back, when they unpack to exactly `size` bytes; none for anything damaged.
std::optional<std::string> InflateBytes(std::string_view packed, std::size_t size);
std::uint32_t Crc32(std::string_view bytes);

}  // namespace fl
