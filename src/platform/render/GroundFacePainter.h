#pragma once
// The front face of a textured ground strip, as the player sees most of the ground: its texture
// hung from the surface line in narrow upright strips, so the lip (grass, gravel, snow) follows
// every slope and the texture repeats along the course in metres. Strips are plain picture
// copies, which a CPU renderer draws several times faster than textured triangles; the face
// below the textured band is the strip's own untextured triangles.

#include <string>
#include <vector>

namespace fl {

struct GroundFace {
  // A point of the surface line on the screen (pixels from the top-left corner): where the
  // surface is and where the textured band ends below it, and the ground's x there in metres.
  struct Sample {
    float x = 0, top = 0, bottom = 0, worldX = 0;
    float base = 0;  // where the face itself ends, far below (pixels from the top)
  };
  const std::string* texture = nullptr;
  float tile = 4;               // metres of ground across the texture's width
  std::vector<Sample> samples;  // left to right
};

class GroundFacePainter {
 public:
  // One copy of part of the texture to the screen.
  struct Strip {
    float x = 0, y = 0, width = 0, height = 0;  // on the screen
    int srcX = 0, srcWidth = 0;                 // columns of the texture (the full height is used)
  };

  // The strips, at most stripPixels wide (narrower where the line is steep), covering the face
  // between the screen's left and right edges; a strip whose texture columns run past the
  // texture's right edge is split in two.
  static void Strips(const GroundFace& face, int textureWidth, int screenWidth, int stripPixels,
                     std::vector<Strip>& out);

  // For each column of the screen columnPixels wide: the height (pixels from the top) below
  // which the faces cover that column to the screen's bottom, or the screen's height where
  // none does. The sky need not be painted under it.
  static void Floor(const std::vector<GroundFace>& faces, int screenWidth, int screenHeight, int columnPixels,
                    std::vector<float>& floor);
};

}  // namespace fl
