/*
 * Carries one ad object's load from request to answer: BeginLoad posts FinishLoad through the
 * network, and generation_ ties the answer to its request.
 */
#include "platform/services/AdLoadMachine.h"

#include "platform/services/AdNetwork.h"

namespace fl {

AdLoadMachine::AdLoadMachine(AdNetwork& network, Counts counts, std::string adUnitId)
    : network_(network), counts_(counts), adUnitId_(std::move(adUnitId)) {}

void AdLoadMachine::BeginLoad(const AdRequest& request) {
  lastRequest_ = request;
  state_ = AdLoadState::Loading;
  failure_.clear();
  ++(network_.Counters().*counts_.requests);
  const unsigned generation = ++generation_;
  network_.Post(network_.NextLatency(), Guarded([this, generation] { FinishLoad(generation); }));
}

void AdLoadMachine::FinishLoad(unsigned generation) {
  // A newer load or a destroy since this one was asked makes its answer stale.
  if (generation != generation_) return;
  // Asked on delivery, so a fill setting changed during the wait decides this answer.
  std::string why = network_.LoadFailure(adUnitId_);
  if (why.empty()) {
    // State and counter are settled before the hook and the event, so a handler may start a new
    // load without its state being overwritten.
    state_ = AdLoadState::Loaded;
    ++(network_.Counters().*counts_.loads);
    LoadAnswered();
    OnAdLoaded.Raise(this, {});
  } else {
    state_ = AdLoadState::Failed;
    failure_ = why;
    ++(network_.Counters().*counts_.failures);
    LoadAnswered();
    OnAdFailedToLoad.Raise(this, {why});
  }
}

}  // namespace fl
