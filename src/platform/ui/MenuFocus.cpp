#include "platform/ui/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DisplayLists.h"
#include "platform/ui/UITexture.h"

namespace fl {

std::vector<UITexture*> MenuFocus::Candidates() const {
  std::vector<UITexture*> out;
  for (UIWidget* w : lists_.WidgetsInDrawOrder()) {
    auto* t = dynamic_cast<UITexture*>(w);
    // Panels and pictures have no bindings: they are not buttons. A button tinted fully
    // transparent (a banner slot waiting for its picture) can't be seen, so it can't be chosen.
    if (t && t->TakesPresses() && !t->onPress.empty() && t->Tint().a > 0) out.push_back(t);
  }
  std::stable_sort(out.begin(), out.end(), [](UITexture* a, UITexture* b) {
    Vector2 ca = a->ScreenRect().Center(), cb = b->ScreenRect().Center();
    if (std::abs(ca.y - cb.y) > 1) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return out;
}

UITexture* MenuFocus::Focused() const {
  UITexture* f = focused_.Get();
  return f && f->TakesPresses() && f->Tint().a > 0 ? f : nullptr;
}

void MenuFocus::Move(int dx, int dy) {
  std::vector<UITexture*> all = Candidates();
  if (all.empty()) {
    focused_ = {};
    return;
  }
  UITexture* from = Focused();
  if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
    focused_ = all.front();
    return;
  }
  // The nearest button whose centre lies in the pushed direction; being off to the side
  // counts double, so a column is walked before a jump across.
  Vector2 c = from->ScreenRect().Center();
  UITexture* best = nullptr;
  float bestScore = 0;
  for (UITexture* t : all) {
    if (t == from) continue;
    Vector2 d{t->ScreenRect().Center().x - c.x, t->ScreenRect().Center().y - c.y};
    float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
    float side = std::abs(d.x * static_cast<float>(dy)) + std::abs(d.y * static_cast<float>(dx));
    if (along <= 1) continue;
    float score = along + 2 * side;
    if (!best || score < bestScore) {
      best = t;
      bestScore = score;
    }
  }
  if (best) focused_ = best;
}

void MenuFocus::Step(int delta) {
  std::vector<UITexture*> all = Candidates();
  if (all.empty()) {
    focused_ = {};
    return;
  }
  auto at = std::find(all.begin(), all.end(), Focused());
  if (at == all.end()) {
    focused_ = all.front();
    return;
  }
  const auto n = static_cast<std::ptrdiff_t>(all.size());
  std::ptrdiff_t i = ((at - all.begin()) + (delta < 0 ? -1 : 1) + n) % n;
  focused_ = all[static_cast<std::size_t>(i)];
}

bool MenuFocus::Press() {
  UITexture* f = Focused();
  if (!f) return false;
  f->Press();
  return true;
}

void MenuFocus::Draw(Canvas& canvas, int screenHeight) const {
  UITexture* f = Focused();
  if (!f) return;
  Rect r = f->ScreenRect();
  const float grow = 4;
  PixelRect box{r.x - grow, static_cast<float>(screenHeight) - (r.y + r.height) - grow, r.width + 2 * grow,
                r.height + 2 * grow};
  canvas.DrawRect(box, Color{1.0f, 0.88f, 0.3f, 1.0f}, 4);
}

}  // namespace fl
