/*
 * Start builds the ray mask and remembers the mesh's colour; each LateUpdate then casts down from
 * the body and either hides the mesh or places, scales and fades it from the hit distance.
 */
#include "riding/GroundShadow.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

void GroundShadow::Describe(fl::ClassBuilder<GroundShadow>& c) {
  c.Field("body", &GroundShadow::body)
      .Field("reach", &GroundShadow::reach)
      .Field("opacity", &GroundShadow::opacity)
      .Field("smallest", &GroundShadow::smallest)
      .Field("lift", &GroundShadow::lift)
      .Field("size", &GroundShadow::size);
}

void GroundShadow::Start() {
  // The course only: not the bike and rider it belongs to.
  mask_ = fl::PhysicsWorld::DefaultRaycastLayers;
  for (const char* layer : {"Motorcycle", "Ragdoll"}) {
    const int l = Rt().NameToLayer(layer);
    // An unknown layer gives a negative index, which must not be used as a shift.
    if (l >= 0) mask_ &= ~(1 << l);
  }
  mesh_ = GetComponent<fl::MeshRenderer>();
  if (mesh_) color_ = mesh_->GetColor();
}

void GroundShadow::LateUpdate() {
  fl::PhysicsWorld* physics = Rt().Module<fl::PhysicsWorld>();
  const fl::Transform* from = body.Get();
  fl::RaycastHit hit;
  // The reach test also guards the division below; the normal test rejects walls and undersides.
  grounded_ = physics && from && reach > 0 &&
              physics->RaycastAsStepped(from->Position(), {0, -1, 0}, reach, hit, mask_) &&
              hit.normal.y > 0.05f;
  if (!grounded_) {
    if (mesh_) mesh_->SetVisible(false);
    return;
  }
  height_ = hit.distance;
  const float t = std::clamp(height_ / reach, 0.0f, 1.0f);
  // Flat on the surface: the mesh's up along the surface's normal, its length along the slope.
  const fl::Vector3 n = hit.normal.Normalized();
  // The normal turned a quarter clockwise: flat ground (0, 1, 0) gives (1, 0, 0).
  const fl::Vector3 along = fl::Vector3{n.y, -n.x, 0}.Normalized();
  GetTransform().SetPositionAndRotation(hit.point + n * lift,
                                        fl::Quaternion::LookRotation(fl::Vector3::Cross(along, n), n));
  // Drawn under the body where the body is drawn.
  GetTransform().DrawWith(from);
  const float grow = 1 - (1 - smallest) * t;
  GetTransform().SetLocalScale(size * grow);
  if (mesh_) {
    fl::Color c = color_;
    // Fades from the stored colour, so frames don't compound. At height 3 with reach 6, opacity
    // 0.5 leaves an eighth of its alpha.
    c.a = color_.a * opacity * (1 - t) * (1 - t);
    mesh_->SetColor(c);
    mesh_->SetVisible(c.a > 0.003f);
  }
}
