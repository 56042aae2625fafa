#pragma once
// The load every ad object of the mobile ads SDK goes through: a request goes to the network,
// the object reads as loading, and after the network's latency the answer comes on the main
// thread as a loaded or a failed-to-load event. A newer load makes an older answer stale, and an
// answer (or any other callback wrapped with Guarded) that comes after its ad is gone does
// nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/services/AdRequest.h"
#include "platform/services/AdTypes.h"

namespace fl {

class AdNetwork;
struct AdCounters;

class AdLoadMachine : public AdObject {
 public:
  // The network's counters this kind of ad adds to.
  struct Counts {
    int AdCounters::*requests;
    int AdCounters::*loads;
    int AdCounters::*failures;
  };

  AdLoadMachine(const AdLoadMachine&) = delete;
  AdLoadMachine& operator=(const AdLoadMachine&) = delete;
  ~AdLoadMachine() override = default;

  AdEvent<AdEventArgs> OnAdLoaded;
  AdEvent<AdFailedToLoadEventArgs> OnAdFailedToLoad;

  AdLoadState State() const { return state_; }
  const std::string& AdUnitId() const { return adUnitId_; }
  const std::optional<AdRequest>& LastRequest() const { return lastRequest_; }
  std::string FailureMessage() const { return failure_; }

 protected:
  AdLoadMachine(AdNetwork& network, Counts counts, std::string adUnitId = {});

  // Asks the network for an ad for the current ad unit id; the answer comes after its latency.
  void BeginLoad(const AdRequest& request);
  // Whatever answer is still on the way is stale from now on.
  void DropAnswer() { ++generation_; }
  void SetState(AdLoadState state) { state_ = state; }
  void SetAdUnitId(std::string adUnitId) { adUnitId_ = std::move(adUnitId); }

  // Runs once the state reads the answer, before the loaded or failed event is raised.
  virtual void LoadAnswered() {}
  // What a callback on its way holds while it runs. By default only this object's life, so the
  // callback is skipped once it is gone; ads kept in shared pointers give themselves, so that a
  // handler letting go of its ad does not pull it away under the rest of the delivery.
  virtual std::weak_ptr<const void> Life() const { return life_; }

  // fn, made to do nothing once this object is gone.
  template <class Fn>
  auto Guarded(Fn fn) const {
    return [life = Life(), fn = std::move(fn)](auto&&... args) {
      if (auto keep = life.lock()) fn(std::forward<decltype(args)>(args)...);
    };
  }

  AdNetwork& network_;

 private:
  void FinishLoad(unsigned generation);

  Counts counts_;
  std::string adUnitId_;
  AdLoadState state_ = AdLoadState::None;
  std::string failure_;
  std::optional<AdRequest> lastRequest_;
  unsigned generation_ = 0;
  std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

}  // namespace fl
