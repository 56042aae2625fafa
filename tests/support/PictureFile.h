#pragma once
// Reads a picture file (PNG or JPEG) the way the tests check generated pictures: through
// SDL2_image, as r g b a rows from the top, with the number of channels the file itself stores.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

namespace fltest {

struct PictureFile {
  int width = 0;
  int height = 0;
  int channels = 0;  // 4 when the file has an alpha channel, 3 when it has none
  std::vector<unsigned char> rgba;
  std::string error;  // empty when the file was read
  bool Ok() const { return error.empty(); }
};

inline PictureFile LoadPicture(const std::string& file) {
  PictureFile out;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    out.error = file + ": " + SDL_GetError();
    return out;
  }
  out.channels = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) ? 4 : 3;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    out.error = file + ": " + SDL_GetError();
    return out;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  out.rgba.resize(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + row * static_cast<std::size_t>(y),
                static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * y,
                row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace fltest
