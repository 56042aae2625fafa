#include "LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

#include "course/Checkpoint.h"
#include "course/FinishedLine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/GroundStrip.h"
#include "platform/physics/RigidBody.h"
#include "riding/Motorcycle_Controller.h"

namespace {

struct Strip {
  std::vector<fl::Vector2> line;  // world points, left to right as given
  float minX, maxX;
};

std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

// The height of a strip's line at x, or none when x is outside it.
bool HeightAt(const Strip& s, float x, float& y) {
  bool found = false;
  for (std::size_t i = 1; i < s.line.size(); ++i) {
    fl::Vector2 a = s.line[i - 1], b = s.line[i];
    if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
    float h = b.x == a.x ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    y = found ? std::max(y, h) : h;
    found = true;
  }
  return found;
}

void Walk(fl::Transform& t, const std::function<void(fl::SceneObject&)>& f) {
  f(t.Object());
  for (fl::Transform* c : t.Children()) Walk(*c, f);
}

}  // namespace

std::vector<LevelFault> CheckLevel(fl::Runtime& rt, const fl::Json& tree, const std::string& name) {
  std::vector<LevelFault> faults;
  const std::size_t before = rt.AllObjects().size();
  fl::SceneObject* root = nullptr;
  try {
    root = fl::SceneLoader::BuildNode(rt, tree, name, nullptr);
  } catch (const fl::LoadError& e) {
    faults.push_back({name, std::string("does not load: ") + e.what()});
    return faults;
  }

  const std::string rootPath = root->Path();
  if (root->Tag() != "Level") faults.push_back({rootPath, "the root is not tagged \"Level\""});

  bool finish = false, bike = false;
  float finishX = 0;
  std::vector<Strip> strips;
  Walk(root->GetTransform(), [&](fl::SceneObject& o) {
    if (o.GetComponent<FinishedLine>()) {
      finish = true;
      finishX = std::max(finishX, o.GetTransform().Position().x);
    }
    if (o.GetComponent<Motorcycle_Controller>()) bike = true;
    if (o.GetComponent<Checkpoint>() && o.Tag() != "Checkpoint")
      faults.push_back(
          {o.Path(), "a checkpoint without the \"Checkpoint\" tag (the rider would crash on it)"});
    if (auto* g = o.GetComponent<fl::GroundStrip>(); g && !g->points.empty()) {
      Strip s{{}, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
      for (const fl::Vector2& p : g->points) {
        fl::Vector3 w = o.GetTransform().TransformPoint({p.x, p.y, 0});
        s.line.push_back({w.x, w.y});
        s.minX = std::min(s.minX, w.x);
        s.maxX = std::max(s.maxX, w.x);
      }
      strips.push_back(std::move(s));
    }
  });
  if (!finish) faults.push_back({rootPath, "no finish line (no FinishedLine in the level)"});
  if (!bike) faults.push_back({rootPath, "no bike (no Motorcycle_Controller in the level)"});

  if (strips.empty()) {
    faults.push_back({rootPath, "no ground (no GroundStrip in the level)"});
  } else {
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const Strip& s : strips) lo = std::min(lo, s.minX), hi = std::max(hi, s.maxX);
    // A finished bike stops on its locked rear wheel, about 40 m on from the line at top speed:
    // a shorter run-out drops it off the end of the world under LEVEL COMPLETE.
    constexpr float kRunOut = 60;
    if (finish && hi - finishX < kRunOut)
      faults.push_back(
          {rootPath, Format("the ground ends %.1f m after the finish line (a finished bike needs %.0f m "
                            "to stop)",
                            hi - finishX, kRunOut)});
    Walk(root->GetTransform(), [&](fl::SceneObject& o) {
      const fl::Vector3 p = o.GetTransform().Position();
      bool over = std::any_of(strips.begin(), strips.end(),
                              [&](const Strip& s) { return p.x >= s.minX && p.x <= s.maxX; });
      if (!over) {
        faults.push_back({o.Path(), Format("at x=%.1f, beyond the ground (which runs from x=%.1f to x=%.1f)",
                                           p.x, lo, hi)});
        return;
      }
      if (!o.GetComponent<fl::RigidBody>()) return;
      float groundY = 0;
      bool any = false;
      for (const Strip& s : strips) {
        float y;
        if (HeightAt(s, p.x, y)) groundY = any ? std::max(groundY, y) : y, any = true;
      }
      constexpr float kTolerance = 0.05f;
      if (any && p.y < groundY - kTolerance)
        faults.push_back(
            {o.Path(),
             Format("a rigid body starting below the ground line (y=%.2f, ground at y=%.2f)", p.y, groundY)});
    });
  }

  // Nothing was brought to life; take the tree out again so the next level starts clean.
  rt.DiscardUnbornSince(before);
  return faults;
}
