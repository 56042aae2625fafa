#pragma once
// What the display draws and presses are routed to: the components that joined it in OnEnable,
// in the order they joined (which breaks ties of drawing depth), the overlays, and the menus'
// focus frame. Entries are weak, so a component that vanished without leaving is skipped rather
// than touched. The display only reads them to draw; the input reads them to find what a press
// lands on.

#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace fl {

class MenuFocus;
class MeshRenderer;
class Overlay;
class ParticleSystem;
class ScreenTexture;
class ScreenText;
class SkyBackdrop;
class UIWidget;
class UITexture;

class DisplayLists {
 public:
  template <class T>
  using List = std::vector<Ref<T>>;

  void Join(MeshRenderer& c);
  void Leave(MeshRenderer& c);
  void Join(ScreenTexture& c);
  void Leave(ScreenTexture& c);
  void Join(ScreenText& c);
  void Leave(ScreenText& c);
  void Join(SkyBackdrop& c);
  void Leave(SkyBackdrop& c);
  void Join(UIWidget& c);
  void Leave(UIWidget& c);
  void Join(ParticleSystem& c);
  void Leave(ParticleSystem& c);

  const List<MeshRenderer>& Meshes() const { return meshes_; }
  const List<ScreenTexture>& ScreenTextures() const { return screenTextures_; }
  const List<ScreenText>& ScreenTexts() const { return screenTexts_; }
  const List<SkyBackdrop>& Skies() const { return skies_; }
  const List<UIWidget>& Widgets() const { return widgets_; }
  const List<ParticleSystem>& ParticleSystems() const { return particles_; }

  // Widgets in drawing order, bottom first: by depth, then by the order they joined.
  std::vector<UIWidget*> WidgetsInDrawOrder() const;
  // The top-most texture widget that takes presses, stops the pointer (raycastTarget) and whose
  // rectangle holds the point (pixels from the lower-left corner); null when none.
  UITexture* PressableAt(float x, float y) const;

  // Overlays draw over everything in the order added and see presses first, the top-most first.
  void AddOverlay(Overlay* overlay);
  void RemoveOverlay(Overlay* overlay);
  const std::vector<Overlay*>& Overlays() const { return overlays_; }
  // The top-most modal overlay (a full-screen advertisement), or null.
  Overlay* TopModal() const;

  // The menus' focus, drawn as a frame over the overlays while the menus are up. Held weakly:
  // its owner (the input) may go first.
  void SetMenuFocus(std::weak_ptr<const MenuFocus> focus) { menuFocus_ = std::move(focus); }
  std::shared_ptr<const MenuFocus> GetMenuFocus() const { return menuFocus_.lock(); }

 private:
  List<MeshRenderer> meshes_;
  List<ScreenTexture> screenTextures_;
  List<ScreenText> screenTexts_;
  List<SkyBackdrop> skies_;
  List<UIWidget> widgets_;
  List<ParticleSystem> particles_;
  std::vector<Overlay*> overlays_;
  std::weak_ptr<const MenuFocus> menuFocus_;
};

}  // namespace fl
