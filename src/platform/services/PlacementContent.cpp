/*
 * Names the enum values in lower-case words and passes readiness and showing on to the service
 * under this placement's id.
 */
#include "platform/services/PlacementContent.h"

#include "platform/services/AdService.h"

namespace fl {

const char* PlacementContentKindName(PlacementContentKind kind) {
  switch (kind) {
    case PlacementContentKind::ShowAd:
      return "show ad";
    case PlacementContentKind::Promo:
      return "promo";
    case PlacementContentKind::Custom:
      return "custom";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "?";
}

bool PlacementContent::IsReady() const { return service_.IsReady(placementId_); }

void PlacementContent::Show(FinishCallback finished) {
  // Neither kind nor readiness is checked here; the kind travels with the request.
  service_.Show(placementId_, kind_, std::move(finished));
}

}  // namespace fl
