#pragma once
// The developer's numbers over the game (F3): frame time, physics step time, bodies in the
// world and what the last frame drew. The display fills in the numbers and draws it last.

#include <string>
#include <vector>

#include "platform/render/Canvas.h"

namespace fl {

class DebugOverlay final : public Overlay {
 public:
  struct Numbers {
    double frameMs = 0;    // wall time between the last two frames drawn
    double physicsMs = 0;  // wall time of the last frame's physics steps
    int physicsSteps = 0;
    int bodies = 0;
    int meshes = 0;  // world meshes drawn
    int triangles = 0;
    int widgets = 0;  // UI widgets in the frame
  };

  void Set(const Numbers& n) { numbers_ = n; }
  const Numbers& Get() const { return numbers_; }
  std::vector<std::string> Lines() const;
  void DrawOverlay(Canvas& canvas) override;

 private:
  Numbers numbers_;
};

}  // namespace fl
