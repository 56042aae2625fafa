/*
 * Draws a column of buttons and turns presses into messages to the panel's own object. ButtonRects
 * is the single source of the layout: Drawing paints from it and Press tests against it, so
 * picture and hit areas agree. A press only queues a name in pending_, and Update sends it later.
 * Toggle and OnDisable change open_ and then let Attach bring the ad network's overlay list into
 * line.
 */
#include "ads/AdTestPanel.h"

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/services/AdNetwork.h"

namespace {
constexpr float kLeft = 16, kTop = 16, kWidth = 280, kHeight = 34, kGap = 6, kTitle = 30;
}

// Keeps a plain reference to the panel, which owns this object through drawing_, so the reference
// lasts as long as the drawing does.
class AdTestPanel::Drawing : public fl::Overlay {
 public:
  explicit Drawing(AdTestPanel& panel) : panel_(panel) {}
  void DrawOverlay(fl::Canvas& canvas) override {
    auto rects = panel_.ButtonRects();
    // With no buttons the box ends below the title, at 16 + 30 = 46. With the nine default ones
    // the last button starts at 46 + 8 x 40 = 366 and ends at 400.
    float bottom = rects.empty() ? kTop + kTitle : rects.back().y + rects.back().h;
    canvas.FillRect({kLeft - 8, kTop - 8, kWidth + 16, bottom - kTop + 16}, fl::Color{0, 0, 0, 0.75f});
    canvas.DrawText(kLeft, kTop, "Ad test panel (F9)", 18, fl::Color{1, 0.8f, 0.1f, 1});
    for (std::size_t i = 0; i < rects.size(); ++i) {
      canvas.FillRect(rects[i], fl::Color{0.22f, 0.24f, 0.30f, 1});
      canvas.DrawRect(rects[i], fl::Color{0.8f, 0.8f, 0.85f, 1}, 1);
      canvas.DrawTextCentered(rects[i], panel_.buttons[i], 16, fl::Color{1, 1, 1, 1});
    }
  }
  bool OverlayPress(float x, float y) override { return panel_.Press(x, y); }

 private:
  AdTestPanel& panel_;
};

AdTestPanel::AdTestPanel()
    : buttons{"LoadInterstitial", "ShowInterstitial",       "LoadBanner",        "ShowBanner", "HideBanner",
              "DestroyBanner",    "LoadRewardedBasedVideo", "ShowRewardedVideo", "ShowAd"},
      drawing_(std::make_unique<Drawing>(*this)) {}

// Defined here, where Drawing is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
AdTestPanel::~AdTestPanel() = default;

void AdTestPanel::Describe(fl::ClassBuilder<AdTestPanel>& c) {
  c.Field("buttons", &AdTestPanel::buttons)
      .Field("startOpen", &AdTestPanel::startOpen)
      .Method("Toggle", &AdTestPanel::Toggle);
}

fl::Overlay* AdTestPanel::PanelOverlay() const { return drawing_.get(); }

std::vector<fl::PixelRect> AdTestPanel::ButtonRects() const {
  std::vector<fl::PixelRect> out;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    out.push_back({kLeft, kTop + kTitle + static_cast<float>(i) * (kHeight + kGap), kWidth, kHeight});
  return out;
}

bool AdTestPanel::Press(float x, float y) {
  // A closed panel takes no press. On an open one a press in a gap also returns false: y = 82
  // falls between the first button (46 to 80) and the second (from 86).
  if (!open_) return false;
  auto rects = ButtonRects();
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(x, y)) {
      // Called in the next Update, not from inside the display's walk over its overlays.
      pending_.push_back(buttons[i]);
      return true;
    }
  return false;
}

void AdTestPanel::Start() {
  // open_ begins as false, so one Toggle opens the panel.
  if (startOpen) Toggle();
}

void AdTestPanel::Toggle() {
  open_ = !open_;
  Attach(open_);
}

void AdTestPanel::Attach(bool add) {
  // Repeated calls with the same value stop here, so the overlay is not added or removed twice.
  if (add == attached_) return;
  if (fl::AdNetwork* net = Rt().Module<fl::AdNetwork>()) net->AttachOverlay(drawing_.get(), add);
  attached_ = add;
}

void AdTestPanel::Update() {
  if (Rt().GetInput().GetKeyDown(fl::KeyCode::F9)) Toggle();
  // The queue is moved to a local before sending, so a press queued while a message runs waits for
  // the next Update instead of changing the vector being walked.
  auto calls = std::move(pending_);
  pending_.clear();
  for (const std::string& method : calls) Rt().SendMessage(Object(), method);
}

void AdTestPanel::OnDisable() {
  // A disabled panel is off the screen; F9 opens it again once it is back.
  open_ = false;
  Attach(false);
}
