// Flat triangles filled straight into a frame's pixels: two triangles that share an edge cover
// every pixel of their quad exactly once, nothing is written off the frame, and the pixels
// filled are the software renderer's own but for the odd pixel along an edge.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/render/TriangleFill.h"

namespace {

using fl::TriangleFill;
using fl::Vector2;

struct Frame {
  int width, height, pitch;
  std::vector<std::uint32_t> px;
  Frame(int w, int h, int margin = 0)
      : width(w), height(h), pitch(w + margin), px(std::size_t(w + margin) * h, 0) {}
  TriangleFill::Target Target() { return {px.data(), pitch, width, height}; }
  std::uint32_t At(int x, int y) const { return px[std::size_t(y) * pitch + x]; }
};

TEST(TriangleFillTest, SharedEdgesCoverEachPixelOnce) {
  // Quads split along a diagonal, at pixel corners and off them; each half adds its own bit.
  struct Case {
    Vector2 a, b, c, d;  // the quad's corners, in order round it
  };
  const Case cases[] = {
      {{10, 10}, {50, 10}, {50, 30}, {10, 30}},
      {{10.3f, 9.7f}, {61.2f, 14.1f}, {55.5f, 40.9f}, {7.25f, 33.3f}},
      {{0, 0}, {200, 3.5f}, {199, 7.2f}, {0.5f, 4.1f}},  // a ground-like sliver
  };
  for (const Case& c : cases) {
    Frame f(220, 60);
    std::vector<std::uint32_t> sum(f.px.size(), 0);
    TriangleFill::Flat(f.Target(), c.a, c.b, c.c, 1);
    for (std::size_t i = 0; i < f.px.size(); ++i) sum[i] += f.px[i];
    f.px.assign(f.px.size(), 0);
    TriangleFill::Flat(f.Target(), c.c, c.d, c.a, 1);  // the shared edge given the other way round
    int covered = 0;
    for (std::size_t i = 0; i < f.px.size(); ++i) {
      sum[i] += f.px[i];
      EXPECT_LE(sum[i], 1u) << "pixel " << i % 220 << "," << i / 220 << " filled by both halves";
      covered += sum[i] != 0;
    }
    // The quad's area, by the shoelace formula: a pixel for each pixel's worth of area, give or
    // take its perimeter's pixels.
    const Vector2 q[4] = {c.a, c.b, c.c, c.d};
    float area = 0, perimeter = 0;
    for (int i = 0; i < 4; ++i) {
      const Vector2 p = q[i], n = q[(i + 1) % 4];
      area += p.x * n.y - n.x * p.y;
      perimeter += std::abs(n.x - p.x) + std::abs(n.y - p.y);
    }
    area = std::abs(area) / 2;
    EXPECT_NEAR(covered, area, perimeter / 2) << "holes along the shared edge";
  }
}

TEST(TriangleFillTest, WritesOnlyInsideTheFrame) {
  // Rows longer than the frame (a pitch with a margin), a triangle reaching far past each side.
  Frame f(64, 48, 16);
  TriangleFill::Flat(f.Target(), {-500, -300}, {900, 20}, {30, 700}, 7);
  for (int y = 0; y < f.height; ++y)
    for (int x = f.width; x < f.pitch; ++x)
      ASSERT_EQ(f.px[std::size_t(y) * f.pitch + x], 0u) << x << "," << y;
  EXPECT_EQ(f.At(0, 0), 7u);
  EXPECT_EQ(f.At(20, 20), 7u);
  // Degenerate triangles fill nothing.
  Frame g(16, 16);
  TriangleFill::Flat(g.Target(), {1, 1}, {14, 1}, {8, 1}, 3);
  TriangleFill::Flat(g.Target(), {2, 2}, {2, 2}, {2, 2}, 3);
  for (std::uint32_t p : g.px) EXPECT_EQ(p, 0u);
}

TEST(TriangleFillTest, FillsWhatTheSoftwareRendererFills) {
  // A spread of triangles of all shapes, each drawn by SDL's software renderer and by the fill:
  // they may differ along the edges only (the renderer rounds corners to whole pixels).
  const int w = 320, h = 200;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ASSERT_NE(r, nullptr);
  std::srand(7);
  auto coord = [](int range) { return static_cast<float>(std::rand() % (range * 8)) / 8.0f - 20.0f; };
  for (int t = 0; t < 40; ++t) {
    const Vector2 v[3] = {
        {coord(w + 40), coord(h + 40)}, {coord(w + 40), coord(h + 40)}, {coord(w + 40), coord(h + 40)}};
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Vertex sv[3];
    for (int i = 0; i < 3; ++i) sv[i] = {{v[i].x, v[i].y}, {255, 255, 255, 255}, {0, 0}};
    SDL_RenderGeometry(r, nullptr, sv, 3, nullptr, 0);
    SDL_RenderFlush(r);
    Frame f(w, h);
    TriangleFill::Flat(f.Target(), v[0], v[1], v[2], 1);
    int theirs = 0, ours = 0, differ = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool a = (static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF) != 0;
        const bool b = f.At(x, y) != 0;
        theirs += a;
        ours += b;
        differ += a != b;
      }
    float perimeter = 0;
    for (int i = 0; i < 3; ++i)
      perimeter += std::abs(v[(i + 1) % 3].x - v[i].x) + std::abs(v[(i + 1) % 3].y - v[i].y);
    EXPECT_LE(differ, perimeter + 4) << "triangle " << t << ": " << theirs << " pixels by SDL, " << ours
                                     << " by the fill";
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
}

}  // namespace
