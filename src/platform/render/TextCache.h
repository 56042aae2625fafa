#pragma once
// Lines of text rendered once with the game's font (DejaVu Sans) and kept as renderer textures,
// so an unchanged text is not rendered again every frame. Lines are rendered white and tinted
// when drawn; a line not drawn for a while is dropped.
//
// The font is the first of a list of files that opens: DejaVu Sans where the usual systems keep
// it, then a few other sans fonts; FLIPLINE_FONT (font files separated by ':') replaces the list.
// Every file passed over is named in a warning, so a game without text never goes unexplained.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace fl {

class DebugLog;

class TextCache {
 public:
  static constexpr int kMinSize = 4;
  static constexpr int kMaxSize = 256;

  struct Line {
    SDL_Texture* texture = nullptr;  // null for an empty line
    int width = 0, height = 0;
  };

  // The log (when given) hears of the fonts that could not be used.
  explicit TextCache(SDL_Renderer* renderer, DebugLog* log = nullptr);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Looks for the fonts now (otherwise they are looked for when text is first measured or drawn);
  // false when no font can be used at all. Looked for once.
  bool FindFonts();
  bool HasFont() const { return fontFound_; }
  // The font files in use ("" when there is none).
  const std::string& FontFile(bool bold) const { return bold ? boldFile_ : regularFile_; }
  // One line (no "\n") at a pixel size; null when there is no font.
  const Line* Get(const std::string& line, int sizePx, bool bold);
  int LineHeight(int sizePx, bool bold);
  int Measure(const std::string& line, int sizePx, bool bold);
  // Drops lines unused for a while; call once a frame.
  void EndFrame();

  std::size_t Size() const { return lines_.size(); }
  long long RenderedCount() const { return rendered_; }

  // The files tried, in order: FLIPLINE_FONT's when it is set, otherwise the known places.
  static std::vector<std::string> FontCandidates(bool bold);
  // What a game that needs text says when there is no font.
  static std::string NoFontMessage();

 private:
  struct Entry {
    Line line;
    long long lastUsed = 0;
  };
  _TTF_Font* Font(int sizePx, bool bold);
  std::string FirstUsable(const std::vector<std::string>& candidates, const char* what);

  SDL_Renderer* renderer_;
  DebugLog* log_;
  bool ttfReady_ = false;
  bool fontsLookedFor_ = false;
  bool fontFound_ = true;
  std::string regularFile_, boldFile_;
  std::unordered_map<int, _TTF_Font*> fonts_;  // key: size * 2 + bold
  std::unordered_map<std::string, Entry> lines_;
  long long frame_ = 0;
  long long rendered_ = 0;
};

}  // namespace fl
