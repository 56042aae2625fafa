// Reading models: coloured triangles with optional texture corners, and the clear refusals of
// a file that is not a model.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/ModelFile.h"

namespace {

TEST(ModelFileTest, ReadsColouredTrianglesWithBoundsAndTextureCorners) {
  fl::Mesh m;
  std::string error;
  // Each triangle row is nine corner coordinates followed by an index into colors. The uv rows are
  // matched to triangles by position and hold one u,v pair per corner.
  ASSERT_TRUE(fl::ModelFile::ParseText(R"({"colors": ["#ff0000", "#00ff0080"],
      "triangles": [[0,0,0, 1,0,0, 0,2,0, 0], [0,0,0, 0,2,0, 0,0,-3, 1]],
      "uv": [[0,0, 1,0, 0,1], [0.5,0.5, 1,1, 0,0]]})",
                                       m, error))
      << error;
  ASSERT_EQ(m.triangles.size(), 2u);
  EXPECT_EQ(m.triangles[0].color, (fl::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(m.triangles[1].color.g, 1.0f);
  // The last two of eight hex digits are alpha: 0x80 is 128, so 128 / 255 or about 0.502. The
  // six-digit colour above gets alpha 1.
  EXPECT_NEAR(m.triangles[1].color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(m.triangles[1].c, (fl::Vector3{0, 0, -3}));
  EXPECT_EQ(m.triangles[1].ta, (fl::Vector2{0.5f, 0.5f}));
  EXPECT_TRUE(m.textured);
  EXPECT_FALSE(m.convex);  // unless the file says so, a model sorts triangle by triangle
  // The bounds are taken per axis over both triangles, so a bound need not be a corner of the
  // mesh: no vertex lies at (1, 2, 0).
  EXPECT_EQ(m.boundsMin, (fl::Vector3{0, 0, -3}));
  EXPECT_EQ(m.boundsMax, (fl::Vector3{1, 2, 0}));

  // The same mesh is parsed into again, so the textured flag left true by the first model must be
  // reset.
  ASSERT_TRUE(fl::ModelFile::ParseText(R"({"convex": true, "colors": ["#123456"],
      "triangles": [[0,0,0, 1,0,0, 0,1,0, 0]]})",
                                       m, error));
  EXPECT_TRUE(m.convex);
  EXPECT_FALSE(m.textured);
}

TEST(ModelFileTest, RefusesWhatIsNotAModel) {
  // Each text breaks one rule, and says is a fragment its error must contain. With a single colour
  // only index 0 is valid, so both 1 and 0.5 are refused.
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"[1, 2]", "object"},
      {R"({"colors": []})", "triangles"},
      {R"({"colors": ["red"], "triangles": []})", "colour"},
      {R"({"colors": ["#ff00zz"], "triangles": []})", "colour"},
      {R"({"colors": ["#ffffff"], "triangles": [[0,0,0, 1,0,0, 0,1,0]]})", "ten numbers"},
      {R"({"colors": ["#ffffff"], "triangles": [[0,0,0, 1,0,0, 0,1,0, 1]]})", "names no colour"},
      {R"({"colors": ["#ffffff"], "triangles": [[0,0,0, 1,0,0, 0,1,0, 0.5]]})", "names no colour"},
      {R"({"colors": ["#ffffff"], "triangles": [[0,0,0, 1,0,0, 0,1,"x", 0]]})", "ten numbers"},
      {R"({"colors": ["#ffffff"], "triangles": [[0,0,0, 1,0,0, 0,1,0, 0]], "uv": []})", "uv"},
      {R"({"colors": ["#ffffff"], "triangles": [[0,0,0, 1,0,0, 0,1,0, 0]], "uv": [[0,0,1]]})", "six numbers"},
      {R"({"colors": ["#ffffff"], "triangles": [], "convex": 1})", "convex"},
      {"{not json", "JSON"},
  };
  for (const Case& c : cases) {
    fl::Mesh m;
    std::string error;
    EXPECT_FALSE(fl::ModelFile::ParseText(c.text, m, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
    // Some cases fail after a well-formed triangle list, such as those with a bad uv, and even
    // then no triangles may be left in the mesh.
    EXPECT_TRUE(m.triangles.empty()) << c.text;
  }
}

}  // namespace
