/*
 * Finds which dust colours apply to a surface.
 */
#include "riding/SurfaceDust.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

void SurfaceDust::Describe(fl::ClassBuilder<SurfaceDust>& c) {
  c.Field("color", &SurfaceDust::color).Field("stoneColor", &SurfaceDust::stoneColor);
}

SurfaceDust* SurfaceDust::Of(const fl::SceneObject* surface, const fl::Runtime& rt) {
  // The nearest active component wins on the way up the parents; a null surface skips the walk and
  // goes straight to the scene-wide lookup.
  for (const fl::Transform* t = surface ? &surface->GetTransform() : nullptr; t; t = t->Parent())
    if (auto* own = t->Object().GetComponent<SurfaceDust>(); own && own->IsActiveAndEnabled()) return own;
  return rt.FindObjectOfType<SurfaceDust>();
}
