/*
 * Looks up poses in an evenly sampled ride by blending the two samples around a time, and converts
 * between angles and rotations about z. Part numbers are positions in the list of names, and the
 * same numbers index every sample, so names and poses must keep one order.
 */
#include "timetrial/PoseTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

fl::Quaternion AboutZ(double angle) {
  return {0, 0, static_cast<float>(std::sin(angle / 2)), static_cast<float>(std::cos(angle / 2))};
}

double TurnAboutZ(const fl::Quaternion& from, const fl::Quaternion& to) {
  // r is the turn that takes `from` to `to`, so to = r * from; the order matters when putting a
  // rotation back together.
  const fl::Quaternion r = to * from.Inverse();
  // A quaternion and its negative are the same rotation: the turn is taken within half a circle.
  return std::remainder(2 * std::atan2(static_cast<double>(r.z), static_cast<double>(r.w)),
                        2 * std::numbers::pi);
}

double PoseTrack::Duration() const {
  return samples.size() < 2 ? 0.0 : static_cast<double>(samples.size() - 1) / kRate;
}

bool PoseTrack::Sample(double t, std::vector<PartPose>& out) const {
  if (samples.empty()) return false;
  const double at = std::max(0.0, t) * kRate;
  const auto last = samples.size() - 1;
  // Time 0.05 s gives at = 1.25, so samples 1 and 2 are blended with f = 0.25. Past the end i and
  // j are both the last sample and f is 0.
  const auto i = std::min(static_cast<std::size_t>(std::floor(at)), last);
  const std::size_t j = std::min(i + 1, last);
  const float f = i == j ? 0.0f : static_cast<float>(at - static_cast<double>(i));
  const auto& a = samples[i];
  const auto& b = samples[j];
  out.resize(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    out[k].position = fl::Vector3::Lerp(a[k].position, k < b.size() ? b[k].position : a[k].position, f);
    out[k].rotation = fl::Quaternion::Slerp(a[k].rotation, k < b.size() ? b[k].rotation : a[k].rotation, f);
  }
  return true;
}

int PoseTrack::PartIndex(const std::string& path) const {
  auto it = std::find(parts.begin(), parts.end(), path);
  return it == parts.end() ? -1 : static_cast<int>(it - parts.begin());
}
