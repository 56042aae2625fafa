#include "PropCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// At the default camera (11 m in front of the riding line) a 1280-pixel-wide view shows about
// 28 m of the course; a prop further back is in view over a wider stretch, in proportion to
// its distance from the camera.
constexpr float kCameraDistance = 11;
constexpr float kViewWidth = 28;
// A prop's foot may sink into the ground, but not hang above it by more than this.
constexpr float kFloatTolerance = 0.1f;
// A foreground prop's top stays this far below the course's surface line.
constexpr float kFrontMargin = 0.1f;

std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

bool InView(const Prop& p, float cameraX) {
  const float half = kViewWidth / 2 * (p.position.z + kCameraDistance) / kCameraDistance;
  return std::fabs(p.position.x - cameraX) < half;
}

}  // namespace

void CheckProps(const std::vector<Prop>& props, const std::vector<GroundLine>& solid,
                const std::vector<GroundLine>& drawn, float finishX, std::vector<LevelFault>& faults,
                SceneryReport& report) {
  std::vector<const Prop*> behind, front;
  for (const Prop& p : props) {
    ++report.kinds[p.kind];
    (p.position.z > 0 ? behind : front).push_back(&p);
    if (p.hi.z > -kRidingHalfDepth && p.lo.z < kRidingHalfDepth) {
      faults.push_back(
          {p.path, Format("a prop reaching into the riding line (z from %.1f to %.1f; props keep "
                          "|z| of %.1f clear)",
                          p.lo.z, p.hi.z, kRidingHalfDepth)});
      continue;
    }
    if (p.position.z > 0) {
      std::vector<GroundLine> under;
      for (const GroundLine& g : drawn)
        if (p.position.z >= g.nearZ && p.position.z <= g.farZ) under.push_back(g);
      float ground;
      if (!HighestAt(under, p.position.x, ground))
        faults.push_back({p.path, Format("a prop with no ground under it (at x=%.1f, z=%.1f)", p.position.x,
                                         p.position.z)});
      else if (p.lo.y > ground + kFloatTolerance)
        faults.push_back({p.path, Format("a prop floating %.2f m above the ground (its foot at y=%.2f, the "
                                         "ground at y=%.2f)",
                                         p.lo.y - ground, p.lo.y, ground)});
    }
    float surface;
    if (p.position.z < 0 && LowestOver(solid, p.lo.x, p.hi.x, surface) && p.hi.y > surface - kFrontMargin)
      faults.push_back({p.path, Format("a foreground prop rising above the course's surface line (its top at "
                                       "y=%.2f, the surface at y=%.2f)",
                                       p.hi.y, surface)});
  }
  report.behind = static_cast<int>(behind.size());
  report.front = static_cast<int>(front.size());

  int views = 0;
  long behindSeen = 0, frontSeen = 0, triangles = 0;
  for (float x = 0; x <= finishX; x += 1, ++views) {
    int seen = 0;
    for (const Prop* p : behind)
      if (InView(*p, x)) ++seen, triangles += p->triangles;
    for (const Prop* p : front)
      if (InView(*p, x)) ++frontSeen, triangles += p->triangles;
    behindSeen += seen;
    report.fewestBehind = views == 0 ? seen : std::min(report.fewestBehind, seen);
  }
  if (views > 0) {
    report.behindPerView = static_cast<double>(behindSeen) / views;
    report.frontPerView = static_cast<double>(frontSeen) / views;
    report.trianglesPerView = static_cast<double>(triangles) / views;
  }
}
