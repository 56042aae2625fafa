#pragma once
// The advertising networks behind the game's ads, as an engine module: the mobile ads SDK
// (banners, interstitials, the shared rewarded-video object) and the second service with its
// placements. They behave like a real network, visibly: a load completes after a latency of real
// time and raises its event on the main thread, in this module's AfterUpdate; a load fails with
// a message for an ad unit id that is not one, or when the network is off or has no fill. A
// shown interstitial or video covers the window with a placeholder and stops the game clock
// until it is closed (its close button, Escape, the timeline's {"ad":"close"}, or on its own
// after autoCloseSeconds of real time when that is set, as headless runs do).
//
// Real time (Runtime::RealTime) drives everything here: the game clock stands still while a
// full-screen advertisement is up.

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/EngineModule.h"
#include "platform/services/AdScreenOverlay.h"
#include "platform/services/AdService.h"
#include "platform/services/MobileAds.h"

namespace fl {

class Runtime;
class InputTimeline;
class Overlay;

// What the network answers to loads: ads, no ads, or nothing at all.
enum class AdFill { Fill, NoFill, Offline };
const char* AdFillName(AdFill fill);
bool AdFillFromName(std::string_view name, AdFill& out);  // "fill", "nofill", "offline"

struct AdSettings {
  AdFill fill = AdFill::Fill;
  // Real seconds from a request to its answer, drawn evenly between the two.
  double minLatencySeconds = 0.3;
  double maxLatencySeconds = 0.8;
  unsigned seed = 1;  // the same seed gives the same latencies
  // Real seconds after which a full-screen advertisement closes itself once seen (headless runs
  // use 1); below 0 it waits for the player.
  double autoCloseSeconds = -1;
  // Length of a rewarded video or a placement's video, in real seconds.
  double videoSeconds = 5;
  std::string rewardType = "coins";
  double rewardAmount = 10;
  // The placements of the second service and what each holds.
  std::map<std::string, PlacementContentKind> placements{{"rewardedVideo", PlacementContentKind::ShowAd},
                                                         {"video", PlacementContentKind::ShowAd}};
  // Real seconds before a placement that found no ad asks again.
  double placementRetrySeconds = 5;
  // Adds (true) or removes (false) an overlay on the display; none: nothing is drawn, everything
  // else behaves the same.
  std::function<void(Overlay*, bool add)> attachOverlay;
};

// What the network has been asked and has done, for the dump and tests.
struct AdCounters {
  int bannerRequests = 0, bannerLoads = 0, bannerFailures = 0, bannerClicks = 0;
  int interstitialRequests = 0, interstitialLoads = 0, interstitialFailures = 0, interstitialShows = 0;
  int rewardedRequests = 0, rewardedLoads = 0, rewardedFailures = 0, rewardedShows = 0, rewardsGranted = 0;
  int placementLoads = 0, placementShowRequests = 0, placementShows = 0;
};

class AdNetwork : public EngineModule {
 public:
  AdNetwork(Runtime& rt, AdSettings settings);
  ~AdNetwork() override;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  Runtime& Rt() const { return rt_; }
  const AdSettings& Settings() const { return settings_; }
  AdFill Fill() const { return settings_.fill; }
  // Switching the network on, off or dry applies to answers given from now on.
  void SetFill(AdFill fill) { settings_.fill = fill; }

  MobileAds& Mobile() { return *mobile_; }
  AdService& Service() { return *service_; }
  AdCounters& Counters() { return counters_; }
  const AdCounters& Counters() const { return counters_; }

  // --- For the SDK objects ------------------------------------------------------------------
  // Runs fn on the main thread, in the AfterUpdate of the first frame at least delaySeconds of
  // real time from now (0: this frame's AfterUpdate if it has not passed yet, else the next).
  void Post(double delaySeconds, std::function<void()> fn);
  double NextLatency();
  // Why a load of this ad unit fails now, or empty when it fills.
  std::string LoadFailure(const std::string& adUnitId) const;
  void AttachOverlay(Overlay* overlay, bool add);

  // The one full-screen advertisement: false (and nothing happens) while another is up.
  bool OpenScreen(AdScreenSetup setup);
  bool ScreenShowing() const { return screen_ != nullptr; }
  AdScreenOverlay* Screen() { return screen_.get(); }
  // The player closes what is on screen; with nothing on screen, the next one to open.
  void CloseScreenOrNext();

  std::size_t PendingEvents() const { return queue_.size(); }
  Json State() const;

  void AfterUpdate(Runtime& rt) override;

 private:
  struct Pending {
    double due;
    unsigned long long seq;
    std::function<void()> fn;
  };
  void UpdateScreen();
  void DeliverDue();

  Runtime& rt_;
  AdSettings settings_;
  std::mt19937 rng_;
  AdCounters counters_;
  std::vector<Pending> queue_;
  unsigned long long seq_ = 0;
  std::unique_ptr<AdScreenOverlay> screen_;
  bool closeNext_ = false;
  std::unique_ptr<MobileAds> mobile_;
  std::unique_ptr<AdService> service_;
};

// Adds the ad networks to a runtime, with their counters in the dump's state as "AdNetwork".
AdNetwork& AddAdModule(Runtime& rt, const AdSettings& settings);

// The timeline's {"t": .., "ad": "close"}: the player closes the full-screen advertisement on
// screen, or the next one to open (the game clock stands still while one is up, so a close
// written for a later time would never come due).
void AddAdTimelineEvents(InputTimeline& timeline);

}  // namespace fl
