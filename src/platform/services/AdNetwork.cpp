/*
 * Simulates the ad networks on real time: callbacks wait in queue_ until they are due, and at most
 * one full-screen advertisement lives in screen_. AfterUpdate drives both each frame, the screen
 * first and the queue second, so what a closing screen posts without delay is still delivered in
 * that frame. The SDK objects reach back through Post, LoadFailure and OpenScreen. The free
 * functions at the end connect the module to a runtime and its input timeline.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputTimeline.h"
#include "platform/services/RewardBasedVideoAd.h"

namespace fl {

const char* AdFillName(AdFill fill) {
  switch (fill) {
    case AdFill::Fill:
      return "fill";
    case AdFill::NoFill:
      return "nofill";
    case AdFill::Offline:
      return "offline";
  }
  return "?";
}

bool AdFillFromName(std::string_view name, AdFill& out) {
  // Searching through AdFillName keeps both directions on one set of names; out is untouched when
  // nothing matches.
  for (AdFill f : {AdFill::Fill, AdFill::NoFill, AdFill::Offline})
    if (name == AdFillName(f)) {
      out = f;
      return true;
    }
  return false;
}

AdNetwork::AdNetwork(Runtime& rt, AdSettings settings)
    : rt_(rt), settings_(std::move(settings)), rng_(settings_.seed) {
  // The random distribution needs its lower bound first. A range given as 2 to -1 is swapped to -1
  // to 2, then raised to 0 to 2.
  if (settings_.minLatencySeconds > settings_.maxLatencySeconds)
    std::swap(settings_.minLatencySeconds, settings_.maxLatencySeconds);
  settings_.minLatencySeconds = std::max(0.0, settings_.minLatencySeconds);
  settings_.maxLatencySeconds = std::max(0.0, settings_.maxLatencySeconds);
  mobile_ = std::make_unique<MobileAds>(*this);
  service_ = std::make_unique<AdService>(*this);
}

AdNetwork::~AdNetwork() {
  // The runtime is going down: its objects are gone and the display may be too, so the attach
  // hook is not called any more. Nothing draws after this.
  settings_.attachOverlay = nullptr;
  // Waiting callbacks are dropped without running, before the objects they may refer to are
  // destroyed below.
  queue_.clear();
  if (screen_) rt_.SetPaused(screen_->Setup().pauseReason, false);
  service_.reset();
  mobile_.reset();
  screen_.reset();
}

void AdNetwork::Post(double delaySeconds, std::function<void()> fn) {
  // seq_ numbers the posts, so that callbacks due at the same moment run in the order they were
  // posted.
  queue_.push_back({rt_.RealTime() + std::max(0.0, delaySeconds), seq_++, std::move(fn)});
}

double AdNetwork::NextLatency() {
  std::uniform_real_distribution<double> d(settings_.minLatencySeconds, settings_.maxLatencySeconds);
  // Each call advances the generator, so repeatable latencies also depend on loads being asked for
  // in the same order.
  return d(rng_);
}

std::string AdNetwork::LoadFailure(const std::string& adUnitId) const {
  // Setup mistakes are reported ahead of the fill setting, so an uninitialised SDK or a malformed
  // id fails even when the network would fill.
  if (!mobile_->Initialized())
    return "Internal error: the mobile ads SDK has not been initialised with an app id";
  if (!MobileAds::IsAdUnitId(adUnitId))
    return "Invalid request: \"" + adUnitId.substr(0, 64) + "\" is not an ad unit id (" +
           MobileAds::kPublisherPrefix + "<16 digits>/<10 digits>)";
  switch (settings_.fill) {
    case AdFill::Fill:
      return "";
    case AdFill::NoFill:
      return "No fill: the network has no advertisement for this request";
    case AdFill::Offline:
      return "Network error: the ad network cannot be reached";
  }
  return "";
}

void AdNetwork::AttachOverlay(Overlay* overlay, bool add) {
  if (settings_.attachOverlay && overlay) settings_.attachOverlay(overlay, add);
}

bool AdNetwork::OpenScreen(AdScreenSetup setup) {
  if (screen_) return false;
  const std::string reason = setup.pauseReason.empty() ? std::string("advertisement") : setup.pauseReason;
  // The reason is stored back because closing lifts the pause under the same text; a different one
  // would leave the game paused.
  setup.pauseReason = reason;
  screen_ = std::make_unique<AdScreenOverlay>(std::move(setup), rt_.RealTime());
  rt_.SetPaused(reason, true);
  AttachOverlay(screen_.get(), true);
  if (closeNext_) {
    closeNext_ = false;
    screen_->RequestClose();
  }
  return true;
}

void AdNetwork::CloseScreenOrNext() {
  if (screen_)
    screen_->RequestClose();
  else
    closeNext_ = true;
}

void AdNetwork::UpdateScreen() {
  if (!screen_) return;
  AdScreenOverlay& s = *screen_;
  const double now = rt_.RealTime();
  // Escape closes it even without a display to route the key (headless runs, tests).
  if (rt_.GetInput().GetKeyDown(KeyCode::Escape)) s.RequestClose();
  // The screen is still up during this callback and the next, so an OpenScreen call from either
  // returns false.
  if (s.Advance(now) && s.Setup().onCountdownDone) s.Setup().onCountdownDone();
  // Several presses taken in one frame raise onPressed once.
  if (int presses = s.TakePresses(); presses > 0 && s.Setup().onPressed) s.Setup().onPressed();
  // The wait runs from SeenAt, and the countdown must be over too: seen at 10 with a setting of 1,
  // it closes at 11 or when the countdown ends, whichever is later. The small margin absorbs
  // rounding.
  if (settings_.autoCloseSeconds >= 0 && s.CountdownDone() &&
      now + 1e-6 >= s.SeenAt() + settings_.autoCloseSeconds)
    s.RequestClose();
  if (!s.CloseRequested()) return;

  // Emptying screen_ first lets onClosed open the next advertisement, while closing keeps the old
  // overlay and its callbacks alive until the call returns.
  std::unique_ptr<AdScreenOverlay> closing = std::move(screen_);
  AttachOverlay(closing.get(), false);
  rt_.SetPaused(closing->Setup().pauseReason, false);
  if (closing->Setup().onClosed) closing->Setup().onClosed(closing->CountdownDone());
}

void AdNetwork::DeliverDue() {
  const double now = rt_.RealTime() + 1e-9;
  // What is posted while these run waits for the next frame.
  std::vector<Pending> due;
  // Due entries gather at the tail and are moved out before any runs, because a callback that
  // posts would otherwise grow queue_ under the loop.
  auto split =
      std::stable_partition(queue_.begin(), queue_.end(), [now](const Pending& p) { return p.due > now; });
  std::move(split, queue_.end(), std::back_inserter(due));
  queue_.erase(split, queue_.end());
  // Earliest due goes first, whatever the posting order: 5.0 posted after 5.2 still runs before it
  // when one frame delivers both.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& p : due)
    if (p.fn) p.fn();
}

void AdNetwork::AfterUpdate(Runtime&) {
  UpdateScreen();
  DeliverDue();
}

Json AdNetwork::State() const {
  const AdCounters& c = counters_;
  Json screen = nullptr;
  if (screen_) screen = {{"heading", screen_->Setup().heading}, {"adUnitId", screen_->Setup().adUnitId}};
  RewardBasedVideoAd& rv = mobile_->RewardBasedVideo();
  return {{"fill", AdFillName(settings_.fill)},
          {"initialized", mobile_->Initialized()},
          {"appId", mobile_->AppId()},
          {"screen", screen},
          {"banner",
           {{"requests", c.bannerRequests},
            {"loads", c.bannerLoads},
            {"failures", c.bannerFailures},
            {"clicks", c.bannerClicks}}},
          {"interstitial",
           {{"requests", c.interstitialRequests},
            {"loads", c.interstitialLoads},
            {"failures", c.interstitialFailures},
            {"shows", c.interstitialShows}}},
          {"rewarded",
           {{"requests", c.rewardedRequests},
            {"loads", c.rewardedLoads},
            {"failures", c.rewardedFailures},
            {"shows", c.rewardedShows},
            {"rewards", c.rewardsGranted},
            {"state", AdLoadStateName(rv.State())}}},
          {"service", service_->State()},
          {"placements",
           {{"loads", c.placementLoads},
            {"showRequests", c.placementShowRequests},
            {"shows", c.placementShows}}}};
}

AdNetwork& AddAdModule(Runtime& rt, const AdSettings& settings) {
  AdNetwork* net = rt.AddModule(std::make_unique<AdNetwork>(rt, settings));
  rt.AddStateProvider("AdNetwork", [&rt] {
    // Looked up at each dump instead of capturing the pointer, so the state reads null when the
    // runtime has no such module.
    AdNetwork* n = rt.Module<AdNetwork>();
    return n ? n->State() : Json(nullptr);
  });
  return *net;
}

void AddAdTimelineEvents(InputTimeline& timeline) {
  timeline.AddHandler("ad", [](Runtime& rt, const Json& e) {
    const Json& what = e["ad"];
    AdNetwork* net = rt.Module<AdNetwork>();
    if (!net) {
      rt.Log().Warning("timeline: there is no ad network to take an \"ad\" event");
      return;
    }
    if (what.is_string() && what.get<std::string>() == "close") {
      net->CloseScreenOrNext();
      return;
    }
    rt.Log().Warning("timeline: unknown ad event " + what.dump() + " (known: \"close\")");
  });
}

}  // namespace fl
