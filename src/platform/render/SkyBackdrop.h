#pragma once
// The scene's sky: a vertical gradient and, in front of it, layers of distant hill silhouettes
// that scroll slower than the world (parallax), so a level reads at a glance. One per scene;
// without it the main camera's background colour fills the screen.

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"

namespace fl {

class SkyBackdrop final : public Component {
  FL_COMPONENT(SkyBackdrop)

 public:
  static constexpr int kMaxHillLayers = 4;

  static void Describe(ClassBuilder<SkyBackdrop>& c);

  Color topColor{0.30f, 0.55f, 0.85f, 1};
  Color bottomColor{0.78f, 0.88f, 0.96f, 1};
  int hillLayers = 3;                       // 0 for a bare sky
  int seed = 1;                             // the hills' shapes
  Color hillColor{0.30f, 0.52f, 0.32f, 1};  // the nearest layer; farther ones fade into the sky
  float horizon = 0.45f;                    // base of the farthest hills, as a fraction of the screen height
  float hillHeight = 0.22f;                 // tallest hills, as a fraction of the screen height
  float parallax = 0.08f;                   // how fast the farthest layer scrolls against the world (0 to 1)

  // The hill height at horizontal position u of a layer, from 0 to 1.
  float HillProfile(int layer, float u) const;

  // Where one layer of hills stands on a screen, for a camera at `eye` that sees
  // `pixelsPerUnit` pixels per world unit on the plane of play.
  struct HillLayer {
    Color color;
    float base = 0;        // pixels from the bottom of the screen where the hills start
    float amplitude = 0;   // pixels from the base to the highest hilltop
    float shift = 0;       // pixels the layer has scrolled left
    float wavelength = 1;  // pixels per unit of the profile's u
  };
  int LayerCount() const;
  HillLayer Layer(int layer, int screenHeight, const Vector3& eye, float pixelsPerUnit) const;
  // Height of the layer's silhouette above its base at screen column x, in pixels.
  float HillTop(const HillLayer& l, int layer, float x) const {
    return l.amplitude * HillProfile(layer, (x + l.shift) / l.wavelength);
  }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace fl
