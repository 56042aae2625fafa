#pragma once
// The second advertising service: initialised with the game's id (and a test-mode flag), it
// fills its placements on its own after start-up and again after each show. A placement is ready
// when its content has arrived; the content says what kind it is. Placements that find nothing
// (no fill, no network) ask again after a while.

#include <map>
#include <memory>
#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/services/PlacementContent.h"

namespace fl {

class AdNetwork;

class AdService {
 public:
  explicit AdService(AdNetwork& network);
  ~AdService();

  // The game id is the service's number for the game: digits only. A second call is ignored.
  void Initialize(const std::string& gameId, bool testMode);
  bool IsInitialized() const { return initialized_; }
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }

  bool IsReady(const std::string& placementId) const;
  // The content of a ready placement, or null (not ready, or no such placement).
  PlacementContent* GetPlacementContent(const std::string& placementId);

  // Used by PlacementContent::Show.
  void Show(const std::string& placementId, PlacementContentKind kind,
            PlacementContent::FinishCallback finished);

  Json State() const;

 private:
  struct Placement {
    PlacementContentKind kind;
    bool ready = false;
    bool loading = false;
    unsigned generation = 0;
    std::unique_ptr<PlacementContent> content;
  };
  void Fill(const std::string& placementId);
  void FinishFill(const std::string& placementId, unsigned generation);
  void Finish(PlacementContent::FinishCallback finished, ShowResult result);

  AdNetwork& network_;
  bool requested_ = false;
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  std::map<std::string, Placement> placements_;
};

}  // namespace fl
