/*
 * Finds usable font files, opens them by size and weight, and turns lines of text into white
 * textures kept under size, weight and text. Measure, LineHeight and Get go through Font, which
 * runs the search on first use and then relies on its remembered result, even a failed one. Get
 * stamps a line with the current frame; EndFrame advances that count and destroys old lines, so a
 * Line pointer must not be kept across it. The textures belong to the given renderer, so the cache
 * must be destroyed first.
 */
#include "platform/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/DebugLog.h"

namespace fl {

namespace {
// Counted in EndFrame calls: about three seconds at 60 frames a second.
constexpr long long kKeepFrames = 180;
constexpr std::size_t kMaxLines = 4096;

int ClampSize(int s) { return std::clamp(s, TextCache::kMinSize, TextCache::kMaxSize); }
}  // namespace

std::vector<std::string> TextCache::FontCandidates(bool bold) {
  std::vector<std::string> files;
  if (const char* chosen = std::getenv("FLIPLINE_FONT"); chosen && *chosen) {
    const std::string list = chosen;
    std::size_t from = 0;
    while (from <= list.size()) {
      // Without another ':' find gives npos, which min turns into the end of the list; from then
      // passes the end and the loop stops. Empty pieces are skipped, so "a.ttf::b.ttf" gives two
      // files.
      const std::size_t to = std::min(list.find(':', from), list.size());
      if (to > from) files.push_back(list.substr(from, to - from));
      from = to + 1;
    }
    return files;
  }
  // Debian and Ubuntu, then Fedora, then Arch; the bold face first for bold text, and the
  // regular one (drawn plain) when there is no bold.
  static const char* const kDirs[] = {"/usr/share/fonts/truetype/dejavu/",
                                      "/usr/share/fonts/dejavu-sans-fonts/", "/usr/share/fonts/dejavu/",
                                      "/usr/share/fonts/TTF/"};
  if (bold)
    for (const char* dir : kDirs) files.push_back(std::string(dir) + "DejaVuSans-Bold.ttf");
  for (const char* dir : kDirs) files.push_back(std::string(dir) + "DejaVuSans.ttf");
  if (bold) files.push_back("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf");
  files.push_back("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
  files.push_back("/usr/share/fonts/truetype/freefont/FreeSans.ttf");
  files.push_back("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
  return files;
}

TextCache::TextCache(SDL_Renderer* renderer, DebugLog* log) : renderer_(renderer), log_(log) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_ && log_) log_->Error(std::string("text: the font library did not start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, e] : lines_)
    if (e.line.texture) SDL_DestroyTexture(e.line.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  // Comes after the fonts are closed, since they need the library, and only balances a TTF_Init
  // that succeeded.
  if (ttfReady_) TTF_Quit();
}

std::string TextCache::FirstUsable(const std::vector<std::string>& candidates, const char* what) {
  std::string firstProblem;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // A file that is missing, is not a font or is cut short fails to open here, not later.
    if (TTF_Font* f = TTF_OpenFont(candidates[i].c_str(), 16)) {
      // Opened only as a trial; Font opens the file again at the size asked for.
      TTF_CloseFont(f);
      if (i > 0 && log_)
        log_->Warning(std::string("text: the ") + what + " font " + candidates[0] + " cannot be used (" +
                      firstProblem + "); using " + candidates[i]);
      return candidates[i];
    }
    // Copied now because a later failure replaces SDL's error text, and the warning gives the
    // reason for the preferred font.
    if (i == 0) firstProblem = TTF_GetError();
  }
  return {};
}

bool TextCache::FindFonts() {
  if (fontsLookedFor_) return fontFound_;
  // Marks a failed search as done too, so the error is logged once and not for every text drawn.
  fontsLookedFor_ = true;
  if (ttfReady_) {
    regularFile_ = FirstUsable(FontCandidates(false), "regular");
    // Bold text falls back to the regular face before any other font.
    boldFile_ = FirstUsable(FontCandidates(true), "bold");
  }
  fontFound_ = !regularFile_.empty() || !boldFile_.empty();
  if (!fontFound_ && log_) log_->Error(NoFontMessage());
  return fontFound_;
}

std::string TextCache::NoFontMessage() {
  std::string tried;
  for (const std::string& file : FontCandidates(false)) tried += (tried.empty() ? "" : ", ") + file;
  return "no font to draw the game's text with (tried " + (tried.empty() ? std::string("none") : tried) +
         "; FLIPLINE_FONT names font files to use)";
}

_TTF_Font* TextCache::Font(int sizePx, bool bold) {
  if (!FindFonts()) return nullptr;
  // Size 16 gives 32 for regular and 33 for bold. Sizes outside the limits are clamped first and
  // share the font of the nearest limit.
  int key = ClampSize(sizePx) * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& file = !FontFile(bold).empty() ? FontFile(bold) : FontFile(!bold);
  TTF_Font* f = TTF_OpenFont(file.c_str(), ClampSize(sizePx));
  // A failed open is stored as null as well, so it is not tried again at each call; callers treat
  // it as having no font.
  fonts_[key] = f;
  return f;
}

int TextCache::LineHeight(int sizePx, bool bold) {
  TTF_Font* f = Font(sizePx, bold);
  // The pixel size stands in when there is no font, so a layout still gets a height above zero.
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
  // The separator keeps keys apart: without it 32 with the text "1a" and 321 with "a" would both
  // be "321a".
  key += '|';
  key += line;
  auto it = lines_.find(key);
  if (it != lines_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.line;
  }
  Entry e;
  e.lastUsed = frame_;
  // An empty line, or one that fails to render, is cached with this height, no width and no
  // texture.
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
  // The map's copy now holds the one pointer to the texture that gets destroyed; Entry itself
  // frees nothing.
  return &lines_.emplace(std::move(key), e).first->second.line;
}

void TextCache::EndFrame() {
  ++frame_;
  // The scan runs every 60 frames, or at once when the cache is full. A line last used in frame 1
  // is therefore still kept at frame 180 and goes at frame 240.
  if (frame_ % 60 != 0 && lines_.size() < kMaxLines) return;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // At the limit lines are dropped whatever their age, in the map's own order, until the count
    // is below it. One that was just in use is simply rendered again by the next Get.
    if (frame_ - it->second.lastUsed > kKeepFrames || lines_.size() >= kMaxLines) {
      if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace fl
