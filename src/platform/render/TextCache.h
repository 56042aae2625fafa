#pragma once
// Lines of text rendered once with the game's font (DejaVu Sans) and kept as renderer textures,
// so an unchanged text is not rendered again every frame. Lines are rendered white and tinted
// when drawn; a line not drawn for a while is dropped.

#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace fl {

class TextCache {
 public:
  static constexpr int kMinSize = 4;
  static constexpr int kMaxSize = 256;

  struct Line {
    SDL_Texture* texture = nullptr;  // null for an empty line
    int width = 0, height = 0;
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool HasFont() const { return fontFound_; }
  // One line (no "\n") at a pixel size; null when there is no font.
  const Line* Get(const std::string& line, int sizePx, bool bold);
  int LineHeight(int sizePx, bool bold);
  int Measure(const std::string& line, int sizePx, bool bold);
  // Drops lines unused for a while; call once a frame.
  void EndFrame();

  std::size_t Size() const { return lines_.size(); }
  long long RenderedCount() const { return rendered_; }

  static const char* FontPath(bool bold);

 private:
  struct Entry {
    Line line;
    long long lastUsed = 0;
  };
  _TTF_Font* Font(int sizePx, bool bold);

  SDL_Renderer* renderer_;
  bool ttfReady_ = false;
  bool fontFound_ = true;
  std::unordered_map<int, _TTF_Font*> fonts_;  // key: size * 2 + bold
  std::unordered_map<std::string, Entry> lines_;
  long long frame_ = 0;
  long long rendered_ = 0;
};

}  // namespace fl
