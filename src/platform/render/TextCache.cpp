#include "platform/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace fl {

namespace {
constexpr long long kKeepFrames = 180;
constexpr std::size_t kMaxLines = 4096;

int ClampSize(int s) { return std::clamp(s, TextCache::kMinSize, TextCache::kMaxSize); }
}  // namespace

const char* TextCache::FontPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) { ttfReady_ = TTF_Init() == 0; }

TextCache::~TextCache() {
  for (auto& [key, e] : lines_)
    if (e.line.texture) SDL_DestroyTexture(e.line.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfReady_) TTF_Quit();
}

_TTF_Font* TextCache::Font(int sizePx, bool bold) {
  if (!ttfReady_) return nullptr;
  int key = ClampSize(sizePx) * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(FontPath(bold), ClampSize(sizePx));
  if (!f && bold) f = TTF_OpenFont(FontPath(false), ClampSize(sizePx));
  if (!f) fontFound_ = false;
  fonts_[key] = f;
  return f;
}

int TextCache::LineHeight(int sizePx, bool bold) {
  TTF_Font* f = Font(sizePx, bold);
  return f ? TTF_FontLineSkip(f) : ClampSize(sizePx);
}

int TextCache::Measure(const std::string& line, int sizePx, bool bold) {
  TTF_Font* f = Font(sizePx, bold);
  int w = 0, h = 0;
  if (!f || line.empty() || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

const TextCache::Line* TextCache::Get(const std::string& line, int sizePx, bool bold) {
  TTF_Font* f = Font(sizePx, bold);
  if (!f) return nullptr;
  std::string key = std::to_string(ClampSize(sizePx) * 2 + (bold ? 1 : 0));
  key += '|';
  key += line;
  auto it = lines_.find(key);
  if (it != lines_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.line;
  }
  Entry e;
  e.lastUsed = frame_;
  e.line.height = TTF_FontHeight(f);
  if (!line.empty()) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      e.line.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.line.width = s->w;
      e.line.height = s->h;
      SDL_FreeSurface(s);
      if (e.line.texture) SDL_SetTextureBlendMode(e.line.texture, SDL_BLENDMODE_BLEND);
      ++rendered_;
    }
  }
  return &lines_.emplace(std::move(key), e).first->second.line;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0 && lines_.size() < kMaxLines) return;
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames || lines_.size() >= kMaxLines) {
      if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace fl
