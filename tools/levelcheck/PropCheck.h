#pragma once
// The checks of a level's scenery: props (objects drawn with a meshes/prop_*.json model) stay
// off the riding line, behind the course stand on drawn ground (the backdrop), and in front of
// it stay below its surface line, where they cannot hide the rider (they rise from below the
// screen there). Also counts what a player sees
// of them.

#include <map>
#include <string>
#include <vector>

#include "GroundLine.h"
#include "LevelCheck.h"

struct Prop {
  std::string path;
  std::string kind;      // the model's name without "prop_" and its variant number: "tree"
  fl::Vector3 position;  // the object's world position
  fl::Vector3 lo, hi;    // world bounds of its model
  int triangles = 0;
};

struct SceneryReport {
  std::string theme;  // the look the level's scenery is made for ("meadow")
  int behind = 0, front = 0;
  std::map<std::string, int> kinds;
  // Props in a 1280-pixel-wide view, on average over the course from the start to the finish
  // line, and behind the course in the emptiest view; the props' triangles in the average view.
  double behindPerView = 0, frontPerView = 0, trianglesPerView = 0;
  int fewestBehind = 0;
};

// The depth band of the course (the ground strip the bike rides on): props keep out of it.
constexpr float kRidingHalfDepth = 2.5f;

// Checks the props against the course's ground (`solid`, the lines the bike rides on) and every
// drawn ground strip (`drawn`, with the backdrop behind it); the view counts
// run from x = 0 to `finishX`.
void CheckProps(const std::vector<Prop>& props, const std::vector<GroundLine>& solid,
                const std::vector<GroundLine>& drawn, float finishX, std::vector<LevelFault>& faults,
                SceneryReport& report);
