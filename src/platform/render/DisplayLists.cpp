/*
 * Keeps the weak per-type lists of drawable components and the raw list of overlays, and answers
 * ordering questions on them. Joining and leaving go through two shared helpers, so each component
 * list follows the same rules. Press lookup walks the drawing order backwards, so what is drawn
 * last is hit first.
 */
#include "platform/render/DisplayLists.h"

#include <algorithm>

#include "platform/render/Canvas.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/SkyBackdrop.h"
#include "platform/ui/UITexture.h"

namespace fl {

namespace {
template <class T>
void Add(DisplayLists::List<T>& list, T& c) {
  // A second join keeps the component's first place, which decides ties between equal depths.
  for (const auto& r : list)
    if (r.Get() == &c) return;
  list.emplace_back(&c);
}
template <class T>
void Remove(DisplayLists::List<T>& list, T& c) {
  // Entries whose component has vanished go too, so a leave also tidies the list.
  std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == &c || !r; });
}
}  // namespace

void DisplayLists::Join(MeshRenderer& c) { Add(meshes_, c); }
void DisplayLists::Leave(MeshRenderer& c) { Remove(meshes_, c); }
void DisplayLists::Join(ScreenTexture& c) { Add(screenTextures_, c); }
void DisplayLists::Leave(ScreenTexture& c) { Remove(screenTextures_, c); }
void DisplayLists::Join(ScreenText& c) { Add(screenTexts_, c); }
void DisplayLists::Leave(ScreenText& c) { Remove(screenTexts_, c); }
void DisplayLists::Join(SkyBackdrop& c) { Add(skies_, c); }
void DisplayLists::Leave(SkyBackdrop& c) { Remove(skies_, c); }
void DisplayLists::Join(UIWidget& c) { Add(widgets_, c); }
void DisplayLists::Leave(UIWidget& c) { Remove(widgets_, c); }
void DisplayLists::Join(ParticleSystem& c) { Add(particles_, c); }
void DisplayLists::Leave(ParticleSystem& c) { Remove(particles_, c); }

std::vector<UIWidget*> DisplayLists::WidgetsInDrawOrder() const {
  std::vector<UIWidget*> out;
  out.reserve(widgets_.size());
  for (const auto& r : widgets_)
    if (UIWidget* w = r.Get(); w && w->IsActiveAndEnabled()) out.push_back(w);
  // Must be stable: widgets joined as A, B, C with depths 1, 0, 1 come out B, A, C.
  std::stable_sort(out.begin(), out.end(),
                   [](const UIWidget* a, const UIWidget* b) { return a->depth < b->depth; });
  return out;
}

UITexture* DisplayLists::PressableAt(float x, float y) const {
  std::vector<UIWidget*> order = WidgetsInDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto* t = dynamic_cast<UITexture*>(*it);
    // A widget failing any of these tests lets the press fall through to the one below.
    if (t && t->raycastTarget && t->TakesPresses() && t->ScreenRect().Contains({x, y})) return t;
  }
  return nullptr;
}

void DisplayLists::AddOverlay(Overlay* overlay) {
  // Overlays are held as raw pointers, so one must be removed before it is destroyed.
  if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
    overlays_.push_back(overlay);
}

void DisplayLists::RemoveOverlay(Overlay* overlay) { std::erase(overlays_, overlay); }

Overlay* DisplayLists::TopModal() const {
  for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
    if ((*it)->OverlayIsModal()) return *it;
  return nullptr;
}

}  // namespace fl
