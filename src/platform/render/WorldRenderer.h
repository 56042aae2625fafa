#pragma once
// Turns the world into flat-shaded triangles on the screen, on the CPU: every mesh is brought
// into the camera's view, clipped at the near plane, projected, dropped when it faces away or
// lies off the screen, shaded from a fixed light, and sorted back to front (painter's order).
// Closed convex shapes sort as one piece by their centre; the ground strip sorts triangle by
// triangle. The result is one vertex list the display hands to the renderer in one call. The
// sky behind it is painted by the display (SkyPainter).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraProjection.h"
#include "platform/render/GroundFacePainter.h"

namespace fl {

class MeshRenderer;

// Laid out like the renderer's own vertex, so the list is handed over without a copy. Positions
// are window pixels from the top-left corner.
struct DrawVertex {
  float x = 0, y = 0;
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  float u = 0, v = 0;
};

class WorldRenderer {
 public:
  struct Stats {
    int meshes = 0;
    int trianglesIn = 0;
    int trianglesDrawn = 0;
  };

  // Unit vector toward the light: from above, a little to the right and in front.
  static Vector3 LightDirection();
  static Color Shade(const Color& base, const Vector3& normal);

  void Begin(const CameraProjection& projection);
  void AddMesh(MeshRenderer& mesh);
  // Sorts what was added; World() is then ready.
  void Finish();

  // A run of the world's vertices drawn with one texture (null: none), or (face >= 0) the
  // textured front face of a ground strip, drawn at that place in the order.
  struct Batch {
    const std::string* texture = nullptr;
    std::uint32_t first = 0, count = 0;
    int face = -1;
  };

  const std::vector<DrawVertex>& World() const { return world_; }
  const std::vector<Batch>& Batches() const { return batches_; }
  const std::vector<GroundFace>& Faces() const { return faces_; }
  const CameraProjection& Projection() const { return proj_; }
  bool WorldIsOpaque() const { return opaque_; }
  const Stats& GetStats() const { return stats_; }

 private:
  struct Item {
    int layer;
    float depth;
    const std::string* texture;
    std::uint32_t first, count;  // vertices in staging_
    int face;                    // or a ground face, drawn last in its layer
  };
  void AddGroundFace(MeshRenderer& mesh);
  void EmitTriangle(const Vector3 v[3], const Vector2 uv[3], const Color& shade);
  void EmitScreenTriangle(const Vector3 s[3], const Vector2 uv[3], const DrawVertex& colour);

  CameraProjection proj_;
  std::vector<DrawVertex> staging_;
  std::vector<DrawVertex> world_;
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  std::vector<GroundFace> faces_;
  bool opaque_ = true;
  Stats stats_;
};

}  // namespace fl
