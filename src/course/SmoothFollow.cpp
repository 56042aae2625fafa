/*
 * Eases the camera's heading and height toward the target's, then rebuilds its position from them
 * and turns it to look. The camera's own transform is the only memory between frames, so moving it
 * elsewhere changes where the next easing starts.
 */
#include "course/SmoothFollow.h"

#include <cmath>

#include "platform/core/Runtime.h"

void SmoothFollow::Describe(fl::ClassBuilder<SmoothFollow>& c) {
  c.Field("target", &SmoothFollow::target)
      .Field("distance", &SmoothFollow::distance)
      .Field("height", &SmoothFollow::height)
      .Field("heightDamping", &SmoothFollow::heightDamping)
      .Field("rotationDamping", &SmoothFollow::rotationDamping);
}

namespace {
// Interpolates between two headings in degrees along the shorter arc.
float LerpAngle(float a, float b, float t) {
  // From 350 to 10 the difference is -340, which becomes +20, so the turn passes through 0 instead
  // of going the long way round.
  float delta = std::fmod(b - a, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return a + delta * fl::Clamp01(t);
}
}  // namespace

void SmoothFollow::LateUpdate() {
  fl::Transform* t = target.Get();
  if (!t) return;
  fl::Transform& cam = GetTransform();
  float dt = Rt().DeltaTime();
  float wantedHeading = t->EulerAngles().y;
  float wantedHeight = t->Position().y + height;
  float heading = cam.EulerAngles().y;
  float camHeight = cam.Position().y;
  heading = LerpAngle(heading, wantedHeading, rotationDamping * dt);
  camHeight = fl::Lerp(camHeight, wantedHeight, fl::Clamp01(heightDamping * dt));
  fl::Vector3 back = fl::Quaternion::Euler(0, heading, 0) * fl::Vector3::Forward();
  fl::Vector3 pos = t->Position() - back * distance;
  pos.y = camHeight;
  cam.SetPosition(pos);
  fl::Vector3 look = t->Position() - pos;
  // With the camera on the target there is no direction to look in, so the old rotation stays.
  if (look.SqrMagnitude() > 1e-12f) cam.SetRotation(fl::Quaternion::LookRotation(look));
  // Drawn following the target where the target is drawn.
  cam.DrawWith(t);
}
