/*
 * Decides who gets a press and remembers it until the pointer comes up. Down offers it to the
 * overlays and, if none takes it, notes the widget under the pointer; Up presses that widget only
 * if it is still the one there. held_ has at most one entry per pointer, because Down cancels an
 * earlier one first.
 */
#include "platform/input/PointerRouter.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/render/Canvas.h"
#include "platform/render/DisplayLists.h"
#include "platform/ui/UITexture.h"

namespace fl {

Overlay* PointerRouter::TopModal() const { return lists_.TopModal(); }

PointerRouter::Held* PointerRouter::Find(int pointer) {
  for (auto& h : held_)
    if (h.pointer == pointer) return &h;
  return nullptr;
}

// With a height of 720, y 719 at the top becomes 0 and y 0 becomes 719.
bool PointerRouter::OfferToOverlays(Vector2 position) {
  // Overlays draw with the origin at the top-left corner.
  float x = position.x, y = static_cast<float>(screenHeight_ - 1) - position.y;
  // An overlay may remove itself (or others) while answering: walk a copy.
  const std::vector<Overlay*>& overlays = lists_.Overlays();
  std::vector<Overlay*> order(overlays.rbegin(), overlays.rend());
  // A modal gets the press alone and counts as taking it, whatever it answers.
  if (Overlay* modal = TopModal()) {
    modal->OverlayPress(x, y);
    return true;
  }
  for (Overlay* o : order) {
    // overlays is the live list, so one removed by an earlier answer is skipped and not called.
    if (std::find(overlays.begin(), overlays.end(), o) == overlays.end()) continue;
    if (o->OverlayPress(x, y)) return true;
  }
  return false;
}

bool PointerRouter::Down(int pointer, Vector2 position) {
  Cancel(pointer);  // a pointer that went down twice without coming up starts over
  Held h{pointer, OfferToOverlays(position), {}};
  if (!h.taken) h.widget = lists_.PressableAt(position.x, position.y);
  held_.push_back(h);
  return h.taken;
}

bool PointerRouter::Up(int pointer, Vector2 position) {
  Held* h = Find(pointer);
  if (!h) return false;
  // Copied because Cancel erases the entry h points to.
  Held held = *h;
  Cancel(pointer);
  if (held.taken) return true;
  UITexture* w = held.widget.Get();
  if (w && w->TakesPresses() && lists_.PressableAt(position.x, position.y) == w) w->Press();
  return false;
}

void PointerRouter::Cancel(int pointer) {
  std::erase_if(held_, [&](const Held& h) { return h.pointer == pointer; });
}

bool PointerRouter::Escape() {
  Overlay* modal = TopModal();
  if (!modal) return false;
  modal->OverlayEscape();
  return true;
}

bool PointerRouter::PressObject(const std::string& path, std::string& why) {
  SceneObject* o = rt_.FindAny(path);
  if (!o) {
    why = "no object \"" + path + "\"";
    return false;
  }
  if (!o->ActiveInHierarchy()) {
    why = "\"" + path + "\" is not active";
    return false;
  }
  UITexture* widget = nullptr;
  for (UITexture* t : o->GetComponents<UITexture>())
    if (t->TakesPresses()) widget = widget ? widget : t;
  if (!widget) {
    why = "\"" + path + "\" has no texture widget that takes presses";
    return false;
  }
  if (TopModal()) {
    // The modal gets the press at the widget's centre, as from a click there.
    OfferToOverlays(widget->ScreenRect().Center());
    why = "a modal overlay took the press on \"" + path + "\"";
    return false;
  }
  widget->Press();
  return true;
}

}  // namespace fl
