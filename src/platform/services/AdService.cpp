/*
 * Keeps a table of placements and takes each from loading to ready to shown, posting its answers
 * through the network. Initialize starts the first fills; Fill posts FinishFill, which either
 * marks the placement ready or schedules another Fill. Show uses up a ready placement by opening a
 * screen, and closing that screen reports the result and fills again. The posted work holds a bare
 * pointer to the service, so the service must still exist when that work runs.
 */
#include "platform/services/AdService.h"

#include "platform/core/Runtime.h"
#include "platform/services/AdNetwork.h"

namespace fl {

// The table is filled only here, so a placement added to the settings later is unknown to the
// service.
AdService::AdService(AdNetwork& network) : network_(network) {
  for (const auto& [id, kind] : network_.Settings().placements) placements_[id].kind = kind;
}
AdService::~AdService() = default;

void AdService::Initialize(const std::string& gameId, bool testMode) {
  if (requested_) return;
  // An empty id or one over 16 characters is refused too. A refusal leaves requested_ false, so a
  // later call with a good id still works.
  bool digits = !gameId.empty() && gameId.size() <= 16;
  for (char c : gameId) digits = digits && c >= '0' && c <= '9';
  if (!digits) {
    network_.Rt().Log().Warning(
        "ads: \"" + gameId.substr(0, 32) +
        "\" is not a game id of the video service (digits only); its placements stay empty");
    return;
  }
  // Set before the delayed start, so a second call made while the first is still waiting is
  // ignored as well.
  requested_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  // The service answers like the network does: the placements fill only after it has started.
  network_.Post(network_.NextLatency(), [this] {
    initialized_ = true;
    for (auto& [id, p] : placements_) Fill(id);
  });
}

void AdService::Fill(const std::string& placementId) {
  Placement& p = placements_.at(placementId);
  p.ready = false;
  p.loading = true;
  // The new number makes earlier posted answers and retries stale: if the answer to fill 3 arrives
  // after this call has moved the placement to 4, FinishFill returns without touching it.
  const unsigned generation = ++p.generation;
  ++network_.Counters().placementLoads;
  network_.Post(network_.NextLatency(),
                [this, placementId, generation] { FinishFill(placementId, generation); });
}

void AdService::FinishFill(const std::string& placementId, unsigned generation) {
  Placement& p = placements_.at(placementId);
  if (p.generation != generation) return;
  p.loading = false;
  if (network_.Fill() == AdFill::Fill) {
    p.ready = true;
    // The content is made once and kept through later fills, so a pointer from GetPlacementContent
    // stays valid as long as the service does, even when the placement is no longer ready.
    if (!p.content) p.content = std::make_unique<PlacementContent>(*this, placementId, p.kind);
    return;
  }
  network_.Post(network_.Settings().placementRetrySeconds, [this, placementId, generation] {
    if (placements_.at(placementId).generation == generation) Fill(placementId);
  });
}

bool AdService::IsReady(const std::string& placementId) const {
  auto it = placements_.find(placementId);
  return initialized_ && it != placements_.end() && it->second.ready;
}

PlacementContent* AdService::GetPlacementContent(const std::string& placementId) {
  if (!IsReady(placementId)) return nullptr;
  return placements_.at(placementId).content.get();
}

void AdService::Finish(PlacementContent::FinishCallback finished, ShowResult result) {
  if (!finished) return;
  // Results are posted, not called directly, so refusals and completed shows reach the caller by
  // the same route.
  network_.Post(0, [finished = std::move(finished), result] { finished(result); });
}

void AdService::Show(const std::string& placementId, PlacementContentKind kind,
                     PlacementContent::FinishCallback finished) {
  ++network_.Counters().placementShowRequests;
  // A ready placement still fails here when its kind is anything but ShowAd.
  if (!IsReady(placementId) || kind != PlacementContentKind::ShowAd) {
    Finish(std::move(finished), ShowResult::Failed);
    return;
  }
  AdScreenSetup setup;
  setup.heading =
      std::string("Video \xE2\x80\x94 placement \"") + placementId + "\"" + (testMode_ ? " (test mode)" : "");
  setup.adUnitId = "game " + gameId_ + ", placement " + placementId;
  setup.pauseReason = "video";
  setup.countdownSeconds = network_.Settings().videoSeconds;
  setup.rewardText = "Thanks for watching";
  // The callback is copied into the closure, not moved, because the branch for a screen that does
  // not open still needs it.
  setup.onClosed = [this, placementId, finished](bool completed) {
    Finish(finished, completed ? ShowResult::Finished : ShowResult::Skipped);
    Fill(placementId);  // the placement fills again for the next show
  };
  if (!network_.OpenScreen(std::move(setup))) {
    Finish(std::move(finished), ShowResult::Failed);
    return;
  }
  // Cleared only once the screen has opened, so a refused opening leaves the placement ready for
  // another try.
  placements_.at(placementId).ready = false;
  ++network_.Counters().placementShows;
}

Json AdService::State() const {
  Json placements = Json::object();
  for (const auto& [id, p] : placements_)
    placements[id] = {{"kind", PlacementContentKindName(p.kind)}, {"ready", IsReady(id)}};
  return {{"initialized", initialized_},
          {"gameId", gameId_},
          {"testMode", testMode_},
          {"placements", placements}};
}

}  // namespace fl
