#pragma once
// A banner of the mobile ads SDK: made with an ad unit id, a size and a standard position or an
// x/y place, loaded with a request, shown as soon as it has loaded (unless hidden), and drawn
// as a marked placeholder of its size at its place. A press on it opens the advertiser (the
// opening, leaving-the-application and closed events follow). After Destroy it raises nothing,
// draws nothing and ignores loads.

#include <memory>
#include <optional>
#include <string>

#include "platform/render/Canvas.h"
#include "platform/services/AdLoadMachine.h"

namespace fl {

class AdNetwork;

class BannerView : public AdLoadMachine, public Overlay, public std::enable_shared_from_this<BannerView> {
  struct Key {};

 public:
  static std::shared_ptr<BannerView> Create(AdNetwork& network, std::string adUnitId, AdSize size,
                                            AdPosition position);
  static std::shared_ptr<BannerView> Create(AdNetwork& network, std::string adUnitId, AdSize size, int x,
                                            int y);
  BannerView(Key, AdNetwork& network, std::string adUnitId, AdSize size);
  ~BannerView() override;

  AdEvent<AdEventArgs> OnAdOpening;
  AdEvent<AdEventArgs> OnAdClosed;
  AdEvent<AdEventArgs> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Takes the banner off the screen for good and drops its handlers.
  void Destroy();

  const char* Kind() const override { return "banner"; }
  AdSize Size() const { return size_; }
  std::optional<AdPosition> Position() const { return position_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  bool Hidden() const { return hidden_; }
  bool Destroyed() const { return destroyed_; }
  bool OnScreen() const { return attached_; }

  // Where it sits on a window of that size, in pixels from the top-left corner.
  PixelRect Frame(int windowWidth, int windowHeight) const;

  void DrawOverlay(Canvas& canvas) override;
  bool OverlayPress(float x, float y) override;

 private:
  void LoadAnswered() override { SyncOverlay(); }
  std::weak_ptr<const void> Life() const override { return weak_from_this(); }
  void SyncOverlay();

  AdSize size_;
  std::optional<AdPosition> position_;
  int x_ = 0, y_ = 0;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool attached_ = false;
  int lastWidth_ = 1280, lastHeight_ = 720;  // until the first drawing
};

}  // namespace fl
