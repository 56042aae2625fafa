/*
 * Turns the renderer's data fields into triangles, first in the shape's own space and then in the
 * world, and caches both. LocalMesh compares the fields with the copies kept from the last build
 * and, when one differs, builds again and raises meshVersion_. WorldTriangles asks LocalMesh
 * first, then places the triangles again if that version, the transform's version or its drawn
 * stamp has changed. The world centre and radius are by-products of WorldTriangles, so they are
 * only as fresh as its last call.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Display.h"
#include "platform/render/ModelCache.h"

namespace fl {

namespace {
// A name's position here is its enum value: Set casts the index to MeshShape and Get indexes with
// the value, so the order must follow the enum and kShapeCount the list's length.
constexpr const char* kShapeNames[] = {"box", "cylinder", "sphere", "capsule", "groundStrip", "model"};
constexpr int kShapeCount = 6;
}  // namespace

void FieldCodec<MeshShape>::Set(MeshShape& m, const Json& v, LoadContext& ctx) {
  if (v.is_string()) {
    for (int i = 0; i < kShapeCount; ++i) {
      if (v.get<std::string>() == kShapeNames[i]) {
        m = static_cast<MeshShape>(i);
        return;
      }
    }
  }
  // An unknown name or a value that is no string ends here, with m not written.
  detail::FailType(
      ctx, "a shape: \"box\", \"cylinder\", \"sphere\", \"capsule\", \"groundStrip\" or \"model\"", v);
}

Json FieldCodec<MeshShape>::Get(const MeshShape& m) { return kShapeNames[static_cast<int>(m)]; }

void MeshRenderer::Describe(ClassBuilder<MeshRenderer>& c) {
  c.Field("shape", &MeshRenderer::shape)
      .Field("size", &MeshRenderer::size)
      .Field("segments", &MeshRenderer::segments)
      .Field("points", &MeshRenderer::points)
      .Field("depth", &MeshRenderer::depth)
      .Field("thickness", &MeshRenderer::thickness)
      .Field("color", &MeshRenderer::color)
      .Field("visible", &MeshRenderer::visible)
      .Field("model", &MeshRenderer::model)
      .Field("texture", &MeshRenderer::texture)
      .Field("textureTile", &MeshRenderer::textureTile)
      .Field("topColor", &MeshRenderer::topColor)
      .Field("frontColor", &MeshRenderer::frontColor)
      .Field("drawLayer", &MeshRenderer::drawLayer)
      .Method("SetVisible", &MeshRenderer::SetVisible);
}

// A runtime without a Display module is allowed: the renderer then simply joins nothing.
void MeshRenderer::OnEnable() {
  if (Display* d = Rt().Module<Display>()) d->Join(*this);
}

void MeshRenderer::OnDisable() {
  if (Display* d = Rt().Module<Display>()) d->Leave(*this);
}

// Compares only what the current shape is built from. A new `color` alone causes no rebuild, while
// a ground strip notices its texture and tile height through FaceOpening().
bool MeshRenderer::ShapeChanged() const {
  if (!built_ || builtShape_ != shape) return true;
  if (shape == MeshShape::GroundStrip)
    return builtDepth_ != depth || builtThickness_ != thickness || builtPoints_ != points ||
           builtTopColor_ != topColor || builtFrontColor_ != frontColor || builtOpen_ != FaceOpening();
  if (shape == MeshShape::Model) return builtModel_ != model;
  return builtSize_ != size || builtSegments_ != segments;
}

Vector2 MeshRenderer::FaceOpening() const {
  // The texture's strips are flat-topped and flat-bottomed, so on a slope they reach a little
  // above and below their band: the face stays closed for this much at either edge.
  constexpr float kOverlap = 0.35f;
  // A tile height of 2 opens the face from 0.35 to 1.65. At 1.05 or less the opening would be no
  // wider than one overlap, so the face stays closed.
  if (!HasTexturedFace() || textureTile.y <= 3 * kOverlap) return {};
  return {kOverlap, textureTile.y - kOverlap};
}

const Mesh& MeshRenderer::LocalMesh() {
  if (!ShapeChanged()) return model_ ? *model_ : mesh_;
  // Both returns prefer model_ over mesh_, so an old model kept here would hide a newly built box.
  model_.reset();
  switch (shape) {
    case MeshShape::Box:
      mesh_ = MeshBuilder::Box(size);
      break;
    case MeshShape::Cylinder:
      mesh_ = MeshBuilder::Cylinder(size, segments);
      break;
    case MeshShape::Sphere:
      mesh_ = MeshBuilder::Sphere(size, segments);
      break;
    case MeshShape::Capsule:
      mesh_ = MeshBuilder::Capsule(size, segments);
      break;
    case MeshShape::GroundStrip:
      mesh_ = MeshBuilder::GroundStrip(points, depth, thickness, topColor, frontColor, FaceOpening());
      break;
    case MeshShape::Model: {
      // Shared with every renderer of the same model; without a display there is nothing to draw.
      Display* d = Rt().Module<Display>();
      model_ = d && !model.empty() ? d->Models().Get(model) : nullptr;
      mesh_ = Mesh{};
      break;
    }
  }
  // Every field ShapeChanged() compares has to be copied here, or the mesh would be built again on
  // each call.
  builtModel_ = model;
  built_ = true;
  builtShape_ = shape;
  builtSize_ = size;
  builtSegments_ = segments;
  builtPoints_ = points;
  builtDepth_ = depth;
  builtThickness_ = thickness;
  builtTopColor_ = topColor;
  builtOpen_ = FaceOpening();
  builtFrontColor_ = frontColor;
  ++meshVersion_;
  return model_ ? *model_ : mesh_;
}

const std::vector<WorldTriangle>& MeshRenderer::WorldTriangles() {
  // Has to come before the version check below, because a rebuild in here is what raises
  // meshVersion_.
  const Mesh& mesh = LocalMesh();
  const Transform& t = GetTransform();
  std::uint64_t tv = t.Version();
  const long long drawn = t.DrawnStamp();
  // An empty world_ counts as up to date only when the mesh has no triangles either.
  if (!world_.empty() || mesh.triangles.empty()) {
    if (tv == worldTransformVersion_ && drawn == worldDrawnStamp_ && meshVersion_ == worldMeshVersion_)
      return world_;
  }
  // Where it is drawn this frame, which trails a moving body by a part of a physics step.
  Vector3 pos = drawn ? t.DrawnPosition() : t.Position();
  Quaternion rot = drawn ? t.DrawnRotation() : t.Rotation();
  Vector3 scale = t.LossyScale();
  auto toWorld = [&](const Vector3& v) { return pos + rot * Vector3::Scale(v, scale); };
  world_.clear();
  world_.reserve(mesh.triangles.size());
  for (const MeshTriangle& tri : mesh.triangles) {
    WorldTriangle w{toWorld(tri.a), toWorld(tri.b), toWorld(tri.c), {}, tri.ta, tri.tb, tri.tc, tri.color};
    w.normal = Vector3::Cross(w.b - w.a, w.c - w.a).Normalized();
    // A mirroring scale turns the winding inside out; keep the normals outward.
    if (scale.x * scale.y * scale.z < 0) {
      // Scale (-1, 1, 1) has the product -1. Swapping b and c negates their cross product, so the
      // normal is negated to match, and the texture corners move with their points.
      std::swap(w.b, w.c);
      std::swap(w.tb, w.tc);
      w.normal = -w.normal;
    }
    world_.push_back(w);
  }
  worldCenter_ = toWorld((mesh.boundsMin + mesh.boundsMax) * 0.5f);
  float biggest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  // Half the bounds' diagonal times the largest stretch, which may be more than needed but not
  // less: bounds of 3 by 4 by 0 give 2.5, and a scale of (1, -2, 1) makes it 5.
  worldRadius_ = (mesh.boundsMax - mesh.boundsMin).Magnitude() * 0.5f * biggest;
  worldTransformVersion_ = tv;
  worldDrawnStamp_ = drawn;
  worldMeshVersion_ = meshVersion_;
  return world_;
}

}  // namespace fl
