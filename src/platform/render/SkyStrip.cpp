/*
 * Holds a picture as premultiplied float pixels, with row 0 at the bottom, and paints soft-edged
 * shapes into it. A strip can have a full buffer of its own, share another's for a range of
 * columns (Part), or allocate just the columns it covers (Window); in each case width_ stays that
 * of the full picture, so shapes land in the same place. The fill methods work out a coverage per
 * pixel and pass it to Blend. Pixels must be cleared before painting, and ArgbInto then converts
 * the result to 8-bit ARGB, top row first.
 */
#include "platform/render/SkyStrip.h"

#include <algorithm>
#include <cmath>

namespace fl {

SkyStrip::SkyStrip(int width, int height, bool wrap, bool clear)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      wrap_(wrap),
      end_(width_),
      px_(new Pixel[static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)]),
      stride_(width_) {
  // Without this the buffer must be cleared later, as SkyScenery::Paint does part by part on its
  // worker threads.
  if (clear) Clear();
}

SkyStrip::SkyStrip(const SkyStrip& other)
    : width_(other.width_),
      height_(other.height_),
      wrap_(other.wrap_),
      first_(other.first_),
      end_(other.end_),
      px_(new Pixel[static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)]) {
  std::copy_n(other.px_.get(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              px_.get());
}

SkyStrip& SkyStrip::operator=(const SkyStrip& other) {
  if (this != &other) *this = SkyStrip(other);
  return *this;
}

// Both ends are clamped to the range of `whole`, so a part of a part cannot reach outside it, and
// an end before the start gives an empty part. For a strip 1000 wide, asking for 768 to 1152 gives
// 768 to 1000. end_ reads first_, so first_ has to be initialised before it.
SkyStrip::SkyStrip(const SkyStrip& whole, int first, int end)
    : width_(whole.width_),
      height_(whole.height_),
      wrap_(whole.wrap_),
      first_(std::clamp(first, whole.first_, whole.end_)),
      end_(std::clamp(end, first_, whole.end_)),
      px_(whole.px_),
      origin_(whole.origin_),
      stride_(whole.stride_) {}

// The part shares px_ with this strip, so painting in it changes this strip's pixels; parts with
// separate columns write to separate pixels.
SkyStrip SkyStrip::Part(int first, int end) const { return SkyStrip(*this, first, end); }

SkyStrip SkyStrip::Window(int width, int height, bool wrap, int first, int end) {
  SkyStrip w(1, 1, wrap, false);
  w.width_ = std::max(1, width);
  w.height_ = std::max(1, height);
  w.first_ = std::clamp(first, 0, w.width_);
  w.end_ = std::clamp(end, w.first_, w.width_);
  w.origin_ = w.first_;
  // The buffer has room for these columns alone: 384 columns of a picture 2000 wide and 100 high
  // take 38400 pixels, not 200000.
  w.stride_ = std::max(1, w.end_ - w.first_);
  const std::size_t size = static_cast<std::size_t>(w.stride_) * static_cast<std::size_t>(w.height_);
  // The last window's pixels are taken over when nothing holds them any more: fresh memory
  // costs more to touch first than to paint.
  thread_local std::shared_ptr<Pixel[]> spare;
  thread_local std::size_t spareSize = 0;
  // A count of one means that `spare` is the sole holder, so no living strip still uses the
  // pixels.
  if (spare && spare.use_count() == 1 && spareSize >= size) {
    w.px_ = spare;
  } else {
    w.px_.reset(new Pixel[size]);
    spare = w.px_;
    spareSize = size;
  }
  // A reused buffer still has the previous window's picture in it.
  w.Clear();
  return w;
}

// Goes row by row over its own columns, because the pixels between them in a shared buffer belong
// to other parts, which other threads may be painting.
void SkyStrip::Clear() {
  if (end_ <= first_) return;
  for (int y = 0; y < height_; ++y) {
    Pixel* row = &px_[Index(first_, y)];
    std::fill(row, row + (end_ - first_), Pixel{0, 0, 0, 0});
  }
}

// A top of 2.3 passes 2.3, 1.3 and 0.3 for rows 0 to 2, so this relies on Blend to cap coverage at
// 1.
void SkyStrip::FillBelow(int x, float top, const Color& c) {
  const int rows = std::min(height_, static_cast<int>(std::ceil(top)));
  for (int y = 0; y < rows; ++y) Blend(x, y, c, top - static_cast<float>(y));
}

namespace {
// How much of the unit span [p, p + 1] lies in [lo, hi].
float Overlap(float p, float lo, float hi) { return Clamp01(std::min(p + 1, hi) - std::max(p, lo)); }
}  // namespace

void SkyStrip::FillRect(float x0, float y0, float x1, float y1, const Color& c) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  const int ya = std::max(0, static_cast<int>(std::floor(y0)));
  const int yb = std::min(height_ - 1, static_cast<int>(std::ceil(y1)) - 1);
  // Columns are not clamped as the rows are: Holds decides, which leaves a wrapping strip free to
  // take columns beyond its edge.
  for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
    if (!Holds(x)) continue;
    // Coverage is the overlap in x times that in y. A rectangle from 1.25 to 3.5 covers columns 1,
    // 2 and 3 by 0.75, 1 and 0.5.
    const float cx = Overlap(static_cast<float>(x), x0, x1);
    for (int y = ya; y <= yb; ++y) Blend(x, y, c, cx * Overlap(static_cast<float>(y), y0, y1));
  }
}

void SkyStrip::FillCircle(float cx, float cy, float r, const Color& c) {
  const int ya = std::max(0, static_cast<int>(std::floor(cy - r - 1)));
  const int yb = std::min(height_ - 1, static_cast<int>(std::ceil(cy + r + 1)));
  for (int x = static_cast<int>(std::floor(cx - r - 1)); x <= static_cast<int>(std::ceil(cx + r + 1)); ++x) {
    if (!Holds(x)) continue;
    for (int y = ya; y <= yb; ++y) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      // The edge is a ramp one pixel wide: with r = 5, a pixel centre 4.5 away gets 1, 5 away 0.5
      // and 5.5 away 0. Farther out the value is negative, which Blend has to take as nothing.
      Blend(x, y, c, r - std::sqrt(dx * dx + dy * dy) + 0.5f);
    }
  }
}

void SkyStrip::FillTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& col) {
  // Wound counter-clockwise, the inside lies left of each edge.
  if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(b, c);
  const Vector2 corners[3] = {a, b, c};
  struct Edge {
    float nx, ny, d;
  } edges[3];
  for (int i = 0; i < 3; ++i) {
    const Vector2 p = corners[i], q = corners[(i + 1) % 3];
    const float ex = q.x - p.x, ey = q.y - p.y;
    // Two corners in the same place give an edge of no length; the floor avoids dividing zero by
    // zero.
    const float len = std::max(1e-6f, std::sqrt(ex * ex + ey * ey));
    edges[i] = {-ey / len, ex / len, 0};
    // With the unit normal pointing inward, nx * x + ny * y + d is the distance from the edge,
    // positive inside.
    edges[i].d = -(edges[i].nx * p.x + edges[i].ny * p.y);
  }
  const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  const int ya = std::max(0, static_cast<int>(std::floor(minY)) - 1);
  const int yb = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)) + 1);
  for (int x = static_cast<int>(std::floor(minX)) - 1; x <= static_cast<int>(std::ceil(maxX)) + 1; ++x) {
    if (!Holds(x)) continue;
    for (int y = ya; y <= yb; ++y) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float inside = 1e9f;
      // The smallest of the three distances is the one that decides, as a point is inside only
      // when it is inside every edge.
      for (const Edge& e : edges) inside = std::min(inside, e.nx * px + e.ny * py + e.d);
      Blend(x, y, col, inside + 0.5f);
    }
  }
}

void SkyStrip::Tint(const Color& c) {
  // Premultiplied: the colour channels take the alpha's factor too.
  for (int y = 0; y < height_; ++y)
    for (int x = first_; x < end_; ++x) {
      Pixel& p = px_[Index(x, y)];
      p = {p.r * c.r * c.a, p.g * c.g * c.a, p.b * c.b * c.a, p.a * c.a};
    }
}

float SkyStrip::Coverage(int x, int y) const {
  const int col = Column(x);
  if (col < 0 || y < 0 || y >= height_) return 0;
  return px_[Index(col, y)].a;
}

Color SkyStrip::At(int x, int y) const {
  const int col = Column(x);
  if (col < 0 || y < 0 || y >= height_) return {0, 0, 0, 0};
  const Pixel& p = px_[Index(col, y)];
  if (p.a <= 0) return {0, 0, 0, 0};
  // Divides the alpha back out, so callers get the plain colour; the test above keeps the divisor
  // from being zero.
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Returns one past the highest row whose alpha would round to at least 1 in 8 bits, or 0 for an
// empty column.
int SkyStrip::TopOf(int x) const {
  const int col = Column(x);
  if (col < 0) return 0;
  for (int y = height_ - 1; y >= 0; --y)
    if (px_[Index(col, y)].a * 255.0f >= 0.5f) return y + 1;
  return 0;
}

int SkyStrip::SolidRows() const {
  int rows = height_;
  // `rows` only shrinks, and each column is scanned no higher than the lowest so far: solid
  // heights of 5, 3 and 8 leave 5, 3 and 3. Alpha counts as solid when it would round to 255.
  for (int x = first_; x < end_ && rows > 0; ++x) {
    int y = 0;
    while (y < rows && px_[Index(x, y)].a >= 254.5f / 255.0f) ++y;
    rows = y;
  }
  return rows;
}

std::vector<std::uint32_t> SkyStrip::Argb() const {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  ArgbInto(out.data());
  return out;
}

// `pitch` is the picture's row length in pixels, with zero or less meaning width_. Only columns
// first_ to end_ - 1 are written, at their place in the full picture, so parts can fill one
// picture together.
void SkyStrip::ArgbInto(std::uint32_t* picture, int pitch) const {
  if (end_ <= first_) return;
  const std::size_t row = static_cast<std::size_t>(pitch > 0 ? pitch : width_);
  auto byte = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
  for (int y = height_ - 1; y >= 0; --y) {
    const Pixel* from = &px_[Index(first_, y)];
    std::uint32_t* to =
        picture + static_cast<std::size_t>(height_ - 1 - y) * row + static_cast<std::size_t>(first_);
    // A clear pixel and its output of 0 match, so the run test holds from the first pixel of a
    // row.
    Pixel last{0, 0, 0, 0};
    std::uint32_t lastArgb = 0;
    for (int x = 0; x < end_ - first_; ++x) {
      const Pixel& p = from[x];
      // Runs of one colour are common (the solid rows, the sky): worked out once a run.
      if (p.r == last.r && p.g == last.g && p.b == last.b && p.a == last.a) {
        to[x] = lastArgb;
        continue;
      }
      if (p.a <= 0) {  // clear (its colour is taken as none)
        to[x] = 0;
      } else if (p.a == 1) {  // opaque: the colour as it is, no division needed
        to[x] = 0xff000000u | (byte(p.r) << 16) | (byte(p.g) << 8) | byte(p.b);
      } else {
        // ARGB here carries plain colour, so alpha is divided out: a stored red of 0.25 at alpha
        // 0.5 becomes 0.5, written as 128.
        const float inv = 1.0f / p.a;
        to[x] = (byte(p.a) << 24) | (byte(p.r * inv) << 16) | (byte(p.g * inv) << 8) | byte(p.b * inv);
      }
      last = p;
      lastArgb = to[x];
    }
  }
}

}  // namespace fl
