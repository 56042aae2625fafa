/*
 * A banner that is attached to the network as an overlay only while it is loaded, not hidden and
 * not destroyed. Show, Hide and Destroy each change one of these conditions and then call
 * SyncOverlay, which acts only on a difference. Drawing stores the canvas size, and presses are
 * tested against the frame computed for that size. A press posts its events through weak pointers,
 * so a banner that is gone or destroyed by then raises nothing.
 */
#include "platform/services/BannerView.h"

#include <algorithm>

#include "platform/services/AdNetwork.h"

namespace fl {

std::shared_ptr<BannerView> BannerView::Create(AdNetwork& network, std::string adUnitId, AdSize size,
                                               AdPosition position) {
  // The banner must be owned by a shared_ptr, because OverlayPress relies on weak_from_this for
  // its delayed events.
  auto b = std::make_shared<BannerView>(Key{}, network, std::move(adUnitId), size);
  b->position_ = position;
  return b;
}

std::shared_ptr<BannerView> BannerView::Create(AdNetwork& network, std::string adUnitId, AdSize size, int x,
                                               int y) {
  // position_ stays empty, which is how Frame knows to use x_ and y_ as the top-left corner.
  auto b = std::make_shared<BannerView>(Key{}, network, std::move(adUnitId), size);
  b->x_ = x;
  b->y_ = y;
  return b;
}

BannerView::BannerView(Key, AdNetwork& network, std::string adUnitId, AdSize size)
    : AdLoadMachine(network,
                    {&AdCounters::bannerRequests, &AdCounters::bannerLoads, &AdCounters::bannerFailures},
                    std::move(adUnitId)),
      size_(size) {}

// Detaches the banner before its memory goes, since AttachOverlay was given a bare pointer. After
// an explicit Destroy this does nothing.
BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  BeginLoad(request);
}

void BannerView::Show() {
  if (destroyed_) return;
  hidden_ = false;
  SyncOverlay();
}

void BannerView::Hide() {
  if (destroyed_) return;
  hidden_ = true;
  SyncOverlay();
}

void BannerView::Destroy() {
  if (destroyed_) return;
  // Set before the rest, so that SyncOverlay finds the banner unwanted and detaches it, and click
  // events still waiting stop at their own test of this flag.
  destroyed_ = true;
  DropAnswer();
  SetState(AdLoadState::None);
  SyncOverlay();
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  OnAdLeavingApplication.Clear();
}

void BannerView::SyncOverlay() {
  bool want = !destroyed_ && !hidden_ && State() == AdLoadState::Loaded;
  // Without this return, a repeated Show or Hide would attach or detach the same overlay twice.
  if (want == attached_) return;
  attached_ = want;
  network_.AttachOverlay(this, want);
}

PixelRect BannerView::Frame(int windowWidth, int windowHeight) const {
  AdSize s = size_.On(windowWidth, windowHeight);
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  const float W = static_cast<float>(windowWidth), H = static_cast<float>(windowHeight);
  // Coordinates given at creation are used as they stand, so such a banner can lie partly or
  // wholly outside the window.
  if (!position_) return {static_cast<float>(x_), static_cast<float>(y_), w, h};
  switch (*position_) {
    case AdPosition::Top:
      return {(W - w) / 2, 0, w, h};
    case AdPosition::Bottom:
      // A 320x50 banner on a 1280x720 window lands at x = (1280 - 320) / 2 = 480 and y = 720 - 50
      // = 670.
      return {(W - w) / 2, H - h, w, h};
    case AdPosition::TopLeft:
      return {0, 0, w, h};
    case AdPosition::TopRight:
      return {W - w, 0, w, h};
    case AdPosition::BottomLeft:
      return {0, H - h, w, h};
    case AdPosition::BottomRight:
      return {W - w, H - h, w, h};
    case AdPosition::Center:
      return {(W - w) / 2, (H - h) / 2, w, h};
  }
  return {0, 0, w, h};
}

void BannerView::DrawOverlay(Canvas& canvas) {
  // Kept for OverlayPress, which is given no window size; it is stored even when the banner is not
  // attached.
  lastWidth_ = canvas.Width();
  lastHeight_ = canvas.Height();
  if (!attached_) return;
  PixelRect r = Frame(lastWidth_, lastHeight_);
  canvas.FillRect(r, Color{0.98f, 0.85f, 0.25f, 1});
  canvas.DrawRect(r, Color{0.15f, 0.12f, 0.05f, 1}, 2);
  const float size = std::clamp(r.h * 0.3f, 8.0f, 22.0f);
  const Color ink{0.1f, 0.08f, 0.02f, 1};
  std::string title = "AD \xE2\x80\x94 test banner " + size_.On(lastWidth_, lastHeight_).Text();
  // Two lines need three times the text size. A height of 50 gives size 15 and needs 45, so both
  // fit; a height of 20 is held to size 8 and needs 24, so only the title is drawn.
  if (r.h >= size * 3) {
    canvas.DrawTextCentered({r.x, r.y + r.h / 2 - size * 1.1f, r.w, size}, title, size, ink);
    canvas.DrawTextCentered({r.x, r.y + r.h / 2 + size * 0.1f, r.w, size}, AdUnitId(), size * 0.7f, ink);
  } else {
    canvas.DrawTextCentered(r, title, size, ink);
  }
}

bool BannerView::OverlayPress(float x, float y) {
  if (!attached_ || !Frame(lastWidth_, lastHeight_).Contains(x, y)) return false;
  ++network_.Counters().bannerClicks;
  // The advertiser's page opens, the game goes to the background, and the player comes back.
  auto weak = weak_from_this();
  // The locked pointer keeps the banner alive through Raise, even if a handler drops the last
  // other reference. Each of the three events checks again, since a handler of an earlier one may
  // have destroyed the banner.
  network_.Post(0, [weak] {
    if (auto self = weak.lock(); self && !self->destroyed_) self->OnAdOpening.Raise(self.get(), {});
  });
  network_.Post(0, [weak] {
    if (auto self = weak.lock(); self && !self->destroyed_)
      self->OnAdLeavingApplication.Raise(self.get(), {});
  });
  // Posted with a half-second delay, so the closing comes after the opening and leaving events,
  // which have none.
  network_.Post(0.5, [weak] {
    if (auto self = weak.lock(); self && !self->destroyed_) self->OnAdClosed.Raise(self.get(), {});
  });
  return true;
}

}  // namespace fl
