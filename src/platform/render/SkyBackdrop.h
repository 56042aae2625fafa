#pragma once
// The scene's sky: a vertical gradient (with stars and a moon at night), drifting clouds and, in
// front of them, layers of distant scenery that scroll slower than the world (parallax), so a
// level reads at a glance. With a `style` the layers are far mountains, hills and a near row of
// trees, cacti or rooftops drawn in that look; without one they are soft hills. One per scene;
// without it the main camera's background colour fills the screen.

#include <string>

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"

namespace fl {

// The look of a sky's scenery, written in data as its `style`.
enum class SkyStyle { Hills, Meadow, Desert, Night, Snow };
// What one layer shows: soft hills (no style), or the far, middle or near row of a style.
enum class SkyLayerKind { Hills, Far, Mid, Near };

class SkyBackdrop final : public Component {
  FL_COMPONENT(SkyBackdrop)

 public:
  static constexpr int kMaxHillLayers = 4;
  static constexpr int kMaxClouds = 16;
  static constexpr int kMaxStars = 400;

  static void Describe(ClassBuilder<SkyBackdrop>& c);

  Color topColor{0.30f, 0.55f, 0.85f, 1};
  Color bottomColor{0.78f, 0.88f, 0.96f, 1};
  int hillLayers = 3;                       // 0 for a bare sky
  int seed = 1;                             // the scenery's shapes and the clouds' places
  Color hillColor{0.30f, 0.52f, 0.32f, 1};  // the nearest layer; farther ones fade into the sky
  float horizon = 0.45f;                    // base of the farthest hills, as a fraction of the screen height
  float hillHeight = 0.22f;                 // tallest hills, as a fraction of the screen height
  float parallax = 0.08f;                   // how fast the farthest layer scrolls against the world (0 to 1)
  // "meadow", "desert", "night" or "snow"; empty for plain soft hills.
  std::string style;
  // The colour of each row; one left clear is the hill colour faded toward the horizon.
  Color farColor{0, 0, 0, 0};
  Color midColor{0, 0, 0, 0};
  Color nearColor{0, 0, 0, 0};
  // Snow caps and lit windows; left clear, the style's own.
  Color accentColor{0, 0, 0, 0};
  int clouds = 0;  // how many drift across the sky
  Color cloudColor{1, 1, 1, 0.9f};
  float cloudSpeed = 14;  // pixels a second (on a 720-line screen) of the nearest cloud's drift
  int stars = 0;          // points of light in the upper sky
  bool moon = false;

  SkyStyle Style() const;
  int LayerCount() const;
  SkyLayerKind Kind(int layer) const;
  // How fast a layer scrolls against the world, from 0 (fixed) to 1 (with the ground).
  float LayerParallax(int layer) const;

  // The soft hills' height at horizontal position u of a layer, from 0 to 1.
  float HillProfile(int layer, float u) const;

  // Where one layer stands on a screen, for a camera at `eye` that sees `pixelsPerUnit` pixels
  // per world unit on the plane of play.
  struct HillLayer {
    SkyLayerKind kind = SkyLayerKind::Hills;
    Color color;
    Color accent;
    float base = 0;        // pixels from the bottom of the screen where the layer starts
    float amplitude = 0;   // pixels from the base to the layer's highest point
    float shift = 0;       // pixels the layer has scrolled left
    float wavelength = 1;  // pixels per unit of the soft hills' u
  };
  HillLayer Layer(int layer, int screenHeight, const Vector3& eye, float pixelsPerUnit) const;
  // Height of the soft hills above their base at screen column x, in pixels.
  float HillTop(const HillLayer& l, int layer, float x) const {
    return l.amplitude * HillProfile(layer, (x + l.shift) / l.wavelength);
  }

  // One cloud on the screen at a moment: its box's top-left corner in pixels from the top-left
  // of the screen, its size, which of the painter's shapes it wears and how see-through it is.
  struct Cloud {
    float x = 0, y = 0;
    int width = 0, height = 0;
    int shape = 0;
    float alpha = 1;
  };
  static constexpr int kCloudShapes = 3;
  int CloudCount() const;
  // Cloud i at game time `time`: drifting with the wind and with the camera (farther ones
  // slower), coming back in at the left once it has left the screen at the right.
  Cloud CloudAt(int i, double time, int screenWidth, int screenHeight, const Vector3& eye,
                float pixelsPerUnit) const;

  void OnEnable() override;
  void OnDisable() override;
};

// The style written in data; unknown and empty names are the soft hills.
SkyStyle SkyStyleFromName(const std::string& name);

}  // namespace fl
