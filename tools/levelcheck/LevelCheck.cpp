/*
 * Builds a level tree in the runtime, walks its objects twice and gathers the faults in one list.
 * The first walk collects the ground strips, drawn strips, props, finish and bike. The second
 * needs the complete set of strips, because it measures objects against the ground. The collected
 * props then go to CheckProps along with the ground lines, the faults and the scenery report.
 */
#include "LevelCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

#include "GroundLine.h"
#include "PropCheck.h"
#include "course/Checkpoint.h"
#include "course/FinishedLine.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/GroundStrip.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelFile.h"
#include "riding/Motorcycle_Controller.h"

namespace {

// Text beyond 159 characters is cut off; a format may use fewer than the three values, as the
// surplus ones are ignored.
std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

// A ground line in world space from a strip's points, over its band of depth.
GroundLine WorldLine(fl::Transform& t, const std::vector<fl::Vector2>& points, float depth) {
  GroundLine g;
  // The bounds start inverted so that the first point sets both. With no points they would stay
  // inverted, so the callers pass only strips that have points.
  g.minX = std::numeric_limits<float>::max();
  g.maxX = std::numeric_limits<float>::lowest();
  for (const fl::Vector2& p : points) {
    fl::Vector3 w = t.TransformPoint({p.x, p.y, 0});
    g.line.push_back({w.x, w.y});
    g.minX = std::min(g.minX, w.x);
    g.maxX = std::max(g.maxX, w.x);
  }
  // A transform that turns the strip round swaps its two edges, so they are sorted to keep nearZ
  // at or below farZ.
  float z0 = t.TransformPoint({0, 0, -depth / 2}).z, z1 = t.TransformPoint({0, 0, depth / 2}).z;
  g.nearZ = std::min(z0, z1);
  g.farZ = std::max(z0, z1);
  return g;
}

// "meshes/prop_tree2.json" -> "tree"; empty for a model that is not a prop (nor a plain name
// in the models' folder).
std::string PropKind(const std::string& model) {
  const std::string prefix = "meshes/prop_", suffix = ".json";
  // The size test demands at least one character between prefix and suffix.
  if (model.rfind(prefix, 0) != 0 || model.size() <= prefix.size() + suffix.size() ||
      model.compare(model.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {};
  std::string kind = model.substr(prefix.size(), model.size() - prefix.size() - suffix.size());
  // A further slash or dot rejects the name, which keeps out subfolders. Trailing digits then go,
  // so tree2 and tree15 both become tree, and a name made of digits alone ends up empty and counts
  // as no prop.
  for (char c : kind)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
  while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back()))) kind.pop_back();
  return kind;
}

// Visits an object before its children, depth first, so faults found in a walk come out in tree
// order.
void Walk(fl::Transform& t, const std::function<void(fl::SceneObject&)>& f) {
  f(t.Object());
  for (fl::Transform* c : t.Children()) Walk(*c, f);
}

}  // namespace

std::vector<LevelFault> CheckLevel(fl::Runtime& rt, const fl::Json& tree, const std::string& name,
                                   SceneryReport* report) {
  std::vector<LevelFault> faults;
  // Marks where this level's objects begin, for the discard at the end.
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
  std::vector<GroundLine> strips, drawn;
  std::vector<Prop> props;
  std::map<std::string, fl::Mesh> models;
  SceneryReport scenery;
  Walk(root->GetTransform(), [&](fl::SceneObject& o) {
    // The theme is the lower-cased name of the first child of a Scenery object directly under the
    // root; one deeper down or without children is ignored.
    if (o.Name() == "Scenery" && o.GetTransform().Parent() == &root->GetTransform() &&
        !o.GetTransform().Children().empty()) {
      scenery.theme = o.GetTransform().Children().front()->Object().Name();
      for (char& c : scenery.theme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (auto* m = o.GetComponent<fl::MeshRenderer>()) {
      if (m->shape == fl::MeshShape::GroundStrip && !m->points.empty())
        drawn.push_back(WorldLine(o.GetTransform(), m->points, m->depth));
      if (std::string kind = PropKind(m->model); m->shape == fl::MeshShape::Model && !kind.empty()) {
        // Each model file is loaded once per level, as fresh is true only for the first object
        // that names it. A failed load therefore gives one fault, on that object.
        auto [it, fresh] = models.try_emplace(m->model);
        std::string error;
        if (fresh && !fl::ModelFile::Load(rt.Options().gameDataDir / m->model, it->second, error))
          faults.push_back({o.Path(), "its model " + m->model + " does not read: " + error});
        if (!it->second.triangles.empty()) {
          Prop p;
          p.path = o.Path();
          p.kind = kind;
          p.position = o.GetTransform().Position();
          p.triangles = static_cast<int>(it->second.triangles.size());
          const fl::Vector3 a = it->second.boundsMin, b = it->second.boundsMax;
          // The bits of i pick the corners of the model's bounding box: i = 5 takes max x, min y
          // and max z. All eight are transformed because a rotation can make a different corner
          // the extreme; the first one starts both lo and hi.
          for (int i = 0; i < 8; ++i) {
            fl::Vector3 w =
                o.GetTransform().TransformPoint({i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z});
            p.lo = i ? fl::Vector3{std::min(p.lo.x, w.x), std::min(p.lo.y, w.y), std::min(p.lo.z, w.z)} : w;
            p.hi = i ? fl::Vector3{std::max(p.hi.x, w.x), std::max(p.hi.y, w.y), std::max(p.hi.z, w.z)} : w;
          }
          props.push_back(std::move(p));
        }
      }
    }
    if (o.GetComponent<FinishedLine>()) {
      finish = true;
      finishX = std::max(finishX, o.GetTransform().Position().x);
    }
    if (o.GetComponent<Motorcycle_Controller>()) bike = true;
    if (o.GetComponent<Checkpoint>() && o.Tag() != "Checkpoint")
      faults.push_back(
          {o.Path(), "a checkpoint without the \"Checkpoint\" tag (the rider would crash on it)"});
    // These points come from the GroundStrip component, while the drawn list comes from the
    // renderer, so the two are kept apart for CheckProps.
    if (auto* g = o.GetComponent<fl::GroundStrip>(); g && !g->points.empty())
      strips.push_back(WorldLine(o.GetTransform(), g->points, g->depth));
  });
  if (!finish) faults.push_back({rootPath, "no finish line (no FinishedLine in the level)"});
  if (!bike) faults.push_back({rootPath, "no bike (no Motorcycle_Controller in the level)"});

  if (strips.empty()) {
    faults.push_back({rootPath, "no ground (no GroundStrip in the level)"});
  } else {
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const GroundLine& s : strips) lo = std::min(lo, s.minX), hi = std::max(hi, s.maxX);
    // A finished bike stops on its locked rear wheel, about 40 m on from the line at top speed:
    // a shorter run-out drops it off the end of the world under LEVEL COMPLETE.
    constexpr float kRunOut = 60;
    // With the finish at 200 and the ground ending at 250, 50 m remain and the fault is added.
    // Without a finish there is nothing to measure from.
    if (finish && hi - finishX < kRunOut)
      faults.push_back(
          {rootPath, Format("the ground ends %.1f m after the finish line (a finished bike needs %.0f m "
                            "to stop)",
                            hi - finishX, kRunOut)});
    Walk(root->GetTransform(), [&](fl::SceneObject& o) {
      const fl::Vector3 p = o.GetTransform().Position();
      // One strip's x range must hold the object, so an object in a gap between two strips is a
      // fault even though it lies between lo and hi. The root is tested too, and the children of a
      // failing object are still visited.
      bool over = std::any_of(strips.begin(), strips.end(),
                              [&](const GroundLine& s) { return p.x >= s.minX && p.x <= s.maxX; });
      if (!over) {
        faults.push_back({o.Path(), Format("at x=%.1f, beyond the ground (which runs from x=%.1f to x=%.1f)",
                                           p.x, lo, hi)});
        return;
      }
      if (!o.GetComponent<fl::RigidBody>()) return;
      float groundY = 0;
      // Where strips overlap the highest line counts. The height compared is the object's own
      // position, not the lowest point of its shape.
      const bool any = HighestAt(strips, p.x, groundY);
      constexpr float kTolerance = 0.05f;
      if (any && p.y < groundY - kTolerance)
        faults.push_back(
            {o.Path(),
             Format("a rigid body starting below the ground line (y=%.2f, ground at y=%.2f)", p.y, groundY)});
    });
  }

  // Props are checked only against existing ground; a level without strips still reports the theme
  // found in the first walk.
  if (!strips.empty()) CheckProps(props, strips, drawn, finish ? finishX : 0, faults, scenery);
  if (report) *report = scenery;

  // Nothing was brought to life; take the tree out again so the next level starts clean.
  rt.DiscardUnbornSince(before);
  return faults;
}
