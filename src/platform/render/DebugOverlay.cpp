/*
 * Formats the latest numbers as lines of text and paints them on a panel as wide as the longest.
 * Lines needs no canvas, so the text can be had without drawing.
 */
#include "platform/render/DebugOverlay.h"

#include <algorithm>
#include <cstdio>

namespace fl {

std::vector<std::string> DebugOverlay::Lines() const {
  char line[128];
  std::vector<std::string> out;
  const Numbers& n = numbers_;
  // 20 ms shows as 50 fps; a frame time of zero, as before two frames were timed, shows 0 and
  // avoids the division.
  std::snprintf(line, sizeof line, "frame %.2f ms (%.0f fps)", n.frameMs,
                n.frameMs > 0 ? 1000.0 / n.frameMs : 0.0);
  out.emplace_back(line);
  std::snprintf(line, sizeof line, "physics %.2f ms in %d step%s", n.physicsMs, n.physicsSteps,
                n.physicsSteps == 1 ? "" : "s");
  out.emplace_back(line);
  std::snprintf(line, sizeof line, "bodies %d", n.bodies);
  out.emplace_back(line);
  std::snprintf(line, sizeof line, "draws %d meshes, %d triangles, %d widgets", n.meshes, n.triangles,
                n.widgets);
  out.emplace_back(line);
  return out;
}

void DebugOverlay::DrawOverlay(Canvas& canvas) {
  const float size = 16, pad = 8, lineHeight = size + 4;
  std::vector<std::string> lines = Lines();
  float width = 0;
  for (const auto& l : lines) width = std::max(width, canvas.MeasureText(l, size));
  // The lower-left corner: the game's own numbers (score, timer) sit along the top.
  const float height = lineHeight * static_cast<float>(lines.size()) + pad;
  // Four lines make the panel 4 * 20 + 8 = 88 pixels high, so on a 720-pixel canvas it starts at
  // 720 - 88 - 8 = 624.
  const float top = static_cast<float>(canvas.Height()) - height - pad;
  canvas.FillRect({pad, top, width + 2 * pad, height}, Color{0, 0, 0, 0.6f});
  float y = top + pad / 2;
  for (const auto& l : lines) {
    canvas.DrawText(2 * pad, y, l, size, Color{0.8f, 1.0f, 0.6f, 1.0f});
    y += lineHeight;
  }
}

}  // namespace fl
