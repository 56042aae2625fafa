#include "course/CameraFollow2D.h"

void CameraFollow2D::Describe(fl::ClassBuilder<CameraFollow2D>& c) {
  c.Field("target", &CameraFollow2D::target);
}

void CameraFollow2D::Start() { cam = &GetTransform(); }

void CameraFollow2D::Update() {
  fl::Transform* t = target.Get();
  fl::Transform* c = cam.Get();
  // Without a target (or before the bike wires it) the camera simply stays put.
  if (!t || !c) return;
  fl::Vector3 p = t->Position();
  c->SetPosition({p.x, p.y, c->Position().z});
  // Drawn over the target where the target is drawn, so the bike stays put on the screen.
  c->DrawWith(t);
}
