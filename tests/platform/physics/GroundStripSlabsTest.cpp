#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/GroundStrip.h"
#include "platform/physics/GroundStripSlabs.h"

// A direction made unit in float is unit only to a rounding, one way or the other. A ray along
// the rise's normal through the peak meets the rise just where its face ends and the peak's
// rounded corner begins: whichever way its direction rounds, it meets the strip there, with the
// rise's unit normal, and not a point off the corner's circle.

namespace {

TEST(GroundStripSlabs, ARayGrazingARoundedCornerMeetsItWhicheverWayItsDirectionRounds) {
  fl::GroundStrip strip;
  strip.points = {{-10, 0}, {-2, 0}, {0, 2}, {2, 0}, {4, 0}};
  const fl::GroundStripSlabs slabs(strip, {1, 1, 1});
  const float halfRoot2 = 0.70710678f;
  const float margin = fl::GroundStrip::kMargin;
  // 1/sqrt(2) rounded down and up in float: the directions' lengths are just under and over 1.
  for (const float c : {0.70710677f, 0.70710683f}) {
    SCOPED_TRACE(c);
    float distance = 0;
    fl::Vector2 normal;
    ASSERT_TRUE(slabs.Raycast({-3, 5}, {c, -c}, 20, distance, normal));
    EXPECT_NEAR(std::sqrt(normal.x * normal.x + normal.y * normal.y), 1, 1e-5f);
    EXPECT_NEAR(normal.x, -halfRoot2, 1e-5f);
    EXPECT_NEAR(normal.y, halfRoot2, 1e-5f);
    EXPECT_NEAR(distance, 3 * std::sqrt(2.0f) - margin, 1e-5f);
  }
}

}  // namespace
