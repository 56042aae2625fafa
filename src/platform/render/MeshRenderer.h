#pragma once
// Draws one shape of the world (box, cylinder, sphere, capsule, a ground strip or a model made
// by the asset tool) flat-shaded in its colour, optionally textured. The ground strip takes the
// same `points` and `depth` as the physics ground collider, so a level's ground is written once
// per object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassBuilder.h"
#include "platform/core/Component.h"
#include "platform/render/MeshBuilder.h"

namespace fl {

// Written in data as "box", "cylinder", "sphere", "capsule", "groundStrip" or "model".
template <>
struct FieldCodec<MeshShape> {
  static void Set(MeshShape& m, const Json& v, LoadContext& ctx);
  static Json Get(const MeshShape& m);
};

struct WorldTriangle {
  Vector3 a, b, c;
  Vector3 normal;  // unit, outward
  Vector2 ta, tb, tc;
  Color color{1, 1, 1, 1};
};

class MeshRenderer final : public Component {
  FL_COMPONENT(MeshRenderer)

 public:
  static void Describe(ClassBuilder<MeshRenderer>& c);

  MeshShape shape = MeshShape::Box;
  Vector3 size{1, 1, 1};             // the shape's box in its own space, before the object's scale
  int segments = 16;                 // round shapes
  std::vector<Vector2> points;       // ground strip: the surface line, [[x, y], ...] in its own space
  float depth = 4;                   // ground strip: extent along z
  float thickness = 20;              // ground strip: how far the front face reaches below the lowest point
  Color color{0.7f, 0.7f, 0.7f, 1};  // the material's colour (a model's own colours are multiplied by it)
  bool visible = true;
  std::string model;    // model shape: the model file below the data folder, "meshes/tree.json"
  std::string texture;  // a picture below the data folder laid on a textured mesh; empty for none
  // Ground strip with a texture: the metres of ground across the texture's width, and how deep
  // below the surface line its height reaches on the front face.
  Vector2 textureTile{4, 2};
  // Ground strip: its faces' own colours, multiplied with `color` (grass on top, the dirt of
  // the front face below its texture's band).
  Color topColor{1, 1, 1, 1}, frontColor{1, 1, 1, 1};
  // The world is drawn layer by layer, lowest first, far to near within a layer: scenery behind
  // the course -20, the course's ground -10, marks on the ground -5, the rest 0, things in
  // front of the course 10.
  int drawLayer = 0;

  void SetVisible(bool on) { visible = on; }
  // Drawn: visible, enabled and the object active.
  bool IsVisible() const { return visible && IsActiveAndEnabled(); }
  void SetColor(const Color& c) { color = c; }
  Color GetColor() const { return color; }

  // The shape in its own space, rebuilt when a shape field changed.
  const Mesh& LocalMesh();
  // The triangles in world space, rebuilt when the object moved or the shape changed.
  const std::vector<WorldTriangle>& WorldTriangles();
  // Centre of the world bounds of the last WorldTriangles().
  Vector3 WorldCenter() const { return worldCenter_; }
  // Radius of a sphere around WorldCenter() holding every triangle.
  float WorldRadius() const { return worldRadius_; }
  bool IsConvex() { return LocalMesh().convex; }
  // Textured triangles (a ground strip's texture is hung on its front face instead).
  bool IsTextured() { return shape != MeshShape::GroundStrip && !texture.empty() && LocalMesh().textured; }
  bool HasTexturedFace() const {
    return shape == MeshShape::GroundStrip && !texture.empty() && points.size() >= 2;
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ShapeChanged() const;
  // Where a textured ground's front face is left open for its texture to cover.
  Vector2 FaceOpening() const;

  Mesh mesh_;
  std::shared_ptr<const Mesh> model_;
  std::string builtModel_;
  bool built_ = false;
  std::uint64_t meshVersion_ = 0;
  MeshShape builtShape_ = MeshShape::Box;
  Vector3 builtSize_;
  int builtSegments_ = 0;
  std::vector<Vector2> builtPoints_;
  float builtDepth_ = 0, builtThickness_ = 0;
  Color builtTopColor_, builtFrontColor_;
  Vector2 builtOpen_;

  std::vector<WorldTriangle> world_;
  std::uint64_t worldTransformVersion_ = 0;
  long long worldDrawnStamp_ = 0;  // the drawn pose they were placed in (Transform::DrawnStamp)
  std::uint64_t worldMeshVersion_ = 0;
  Vector3 worldCenter_;
  float worldRadius_ = 0;
};

}  // namespace fl
