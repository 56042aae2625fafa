#pragma once
// A picture the screen elements and widgets draw: RGBA pixels kept in memory, uploaded to the
// renderer only when something draws it, so textures can be made and measured without a window
// (tests, headless runs). Textures come from the game's data ("textures/button.png") or from
// pixels in memory (downloaded promotion banners). A texture read from a file may let go of its
// pixels once the renderer holds its own copy (ReleasePixels): the file gives them again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassBuilder.h"

namespace fl {

class Runtime;

class Texture {
 public:
  // Largest side accepted; bigger pictures are refused rather than eating memory.
  static constexpr int kMaxSide = 8192;

  // Pixels in rows from the top, 4 bytes a pixel (r, g, b, a). Null when the size is negative or
  // above kMaxSide, or the byte count is not width * height * 4. A 0 x 0 texture is allowed: the
  // promotion code uses it as an empty placeholder.
  static std::shared_ptr<Texture> FromRgba(int width, int height, std::vector<std::uint8_t> rgba);
  static std::shared_ptr<Texture> FromRgba(int width, int height, const std::uint8_t* rgba);
  // Decodes a picture file (PNG and the other formats SDL_image reads). Null with a reason in
  // *error when it cannot be read.
  static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
  // A PNG file whose size is read now and whose pixels are decoded the first time anything asks
  // for them (size, pixels, version): for runs that may never draw it. A file that is no PNG
  // is read at once, as LoadFile does; a file that cannot be opened, or whose header is not a
  // picture of an accepted size, is refused now. Pixels that turn out damaged leave the
  // texture empty, the reason in DecodeError(). Textures are read on the main thread only.
  static std::shared_ptr<Texture> OpenFile(const std::filesystem::path& file, std::string* error = nullptr);
  // A texture of the game's data by its name below the data folder ("textures/button.png"),
  // through the display's cache when there is a display. Names that leave the data folder are
  // refused.
  static std::shared_ptr<Texture> Load(Runtime& rt, const std::string& name, std::string* error = nullptr);

  int Width() const {
    Decode();
    return width_;
  }
  int Height() const {
    Decode();
    return height_;
  }
  bool IsEmpty() const { return Width() == 0 || Height() == 0; }
  const std::vector<std::uint8_t>& Pixels() const {
    if (released_) Reread();
    Decode();
    return pixels_;
  }
  // False while an opened file still waits to be decoded.
  bool Decoded() const { return pending_.empty(); }
  // Why an opened file's pixels could not be decoded; empty when they could (or not yet tried).
  const std::string& DecodeError() const { return decodeError_; }
  // The data name it was loaded by, empty for textures made in memory.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Bumped when the pixels change, so the renderer uploads them again.
  std::uint64_t Version() const {
    Decode();
    return version_;
  }
  // Replaces the pixels (same rules as FromRgba); false leaves the texture as it was.
  bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // For a texture read from a file, once the renderer has its own copy of the pixels: frees the
  // decoded ones, keeping the size and version. Asking for the pixels again decodes the file
  // again (a file that no longer gives a picture of that size leaves the texture empty, with a
  // new version). Textures made in memory, or not decoded yet, keep their pixels.
  void ReleasePixels();
  // True while a released texture's pixels are out of memory.
  bool Released() const { return released_; }

 private:
  Texture() = default;
  void Decode() const {
    if (!pending_.empty()) DecodePending();
  }
  void DecodePending() const;
  void Reread() const;

  // Decoding an opened file fills these in from a const accessor, once.
  mutable int width_ = 0, height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::filesystem::path pending_;  // the opened file not decoded yet
  mutable std::string decodeError_;
  std::filesystem::path source_;  // the file the pixels came from, empty for pixels made in memory
  mutable bool released_ = false;
  std::string name_;
  mutable std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

// A texture field is written as its data name, "textures/button.png", or null for none.
template <>
struct FieldCodec<TexturePtr> {
  static void Set(TexturePtr& m, const Json& v, LoadContext& ctx);
  static Json Get(const TexturePtr& m);
};

}  // namespace fl
