#pragma once
// Where the bike and its rider were through a ride: every body of the bike's tree (the chassis,
// the forks, the wheels, the rider's parts), sampled 25 times a second of the ride clock. A
// ghost is drawn from it, and a replay that no longer reproduces is still watched through it.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct PartPose {
  fl::Vector3 position;
  fl::Quaternion rotation;
};

// A turn about the course's z axis, and the turn about it that takes one rotation to another (in
// radians, -pi to pi): the bike's bodies turn about that axis only.
fl::Quaternion AboutZ(double angle);
double TurnAboutZ(const fl::Quaternion& from, const fl::Quaternion& to);

class PoseTrack {
 public:
  static constexpr double kRate = 25;  // samples a second of the ride clock

  // The parts by their object's path below the bike's root ("Chassis", "FrontWheel"...), in the
  // order every sample lists them.
  std::vector<std::string> parts;
  // samples[i] is the pose of every part at ride time i / kRate seconds.
  std::vector<std::vector<PartPose>> samples;
  // Ride-clock milliseconds at which each checkpoint was passed, in the order passed.
  std::vector<long long> checkpointMs;
  // Ride-clock milliseconds at the finish; none for a ride that did not finish.
  std::optional<long long> finishMs;

  bool Empty() const { return samples.empty(); }
  // Seconds from the first sample to the last.
  double Duration() const;
  // The poses at ride time t (seconds), between the two samples around it; the last sample
  // past the end. False for an empty track.
  bool Sample(double t, std::vector<PartPose>& out) const;
  // The index of a part, or -1.
  int PartIndex(const std::string& path) const;
};
