#pragma once
// The pictures of a styled sky's scenery rows, each made once as one seamless period of the
// row (a strip that tiles as it scrolls): jagged mountains with snow caps, mesas with their
// strata or a city skyline with lit windows far away; rolling hills or dunes in the middle; a
// tree line, pines, cacti or rooftops nearest. Shapes are measured in pixels of a 720-line
// screen times `unit`, so they keep their look on any screen.

#include "platform/render/SkyBackdrop.h"
#include "platform/render/SkyStrip.h"

namespace fl {

class SkyScenery {
 public:
  // The width of one period of a row: at least the screen and a round number of pixels.
  static int PeriodFor(int screenWidth, int screenHeight);

  struct Look {
    SkyStyle style = SkyStyle::Meadow;
    SkyLayerKind kind = SkyLayerKind::Far;
    int seed = 1;
    Color color;   // the row's silhouette
    Color accent;  // snow caps, lit windows, strata
  };
  // One period of a row, `width` by `height` pixels (the row's amplitude); covered fully along
  // its bottom, so it joins the solid colour drawn below it. Painted in parts of kPartColumns
  // columns on up to `threads` threads; the picture is the same however many.
  static SkyStrip Paint(const Look& look, int width, int height, float unit, int threads = 1);
  // The columns a strip (or a part of one, see SkyStrip::Part) holds of that period, each
  // painted as in the whole: every part works out the whole row's shapes and draws its own
  // columns of them.
  static void PaintColumns(const Look& look, SkyStrip& strip, float unit);
  // A row is painted in parts this wide (the last one narrower): part k holds columns
  // k * kPartColumns to (k + 1) * kPartColumns - 1.
  static constexpr int kPartColumns = 384;
  static int PartsOf(int width);
  // The colour along a row's bottom edge, which the solid part below the strip is filled with.
  static Color GroundColor(const Look& look);

  // A soft cloud of a few round puffs on a flat base, white above and greyer below, filling a
  // picture of the given size (tinted when drawn). Shapes 0 to SkyBackdrop::kCloudShapes - 1.
  static SkyStrip Cloud(int shape, int width, int height, int seed);
  // The sky behind everything: the gradient from top to bottom, with stars (brighter high up)
  // and a glowing moon when asked for; in parts of kPartColumns columns on up to `threads`
  // threads, the same picture however many.
  static SkyStrip Sky(const Color& top, const Color& bottom, int stars, bool moon, int seed, int width,
                      int height, int threads = 1);
  // The columns a strip (or a part of one) holds of that sky.
  static void SkyColumns(SkyStrip& strip, const Color& top, const Color& bottom, int stars, bool moon,
                         int seed);
};

}  // namespace fl
