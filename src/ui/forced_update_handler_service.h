// Tells the player that the game is too old, and opens its store page when the popup closes. The game
// does not build this service.
#pragma once

#include "framework/services/forced_update_service.h"

class ForcedUpdateHandlerService : public AbstractService {
 public:
  explicit ForcedUpdateHandlerService(ForcedUpdateService& forcedUpdate) : forcedUpdate(forcedUpdate) {}

  void OnInit() override;
  void OnDestroy() override;

  void OnForceToUpdate(const DottedVersion& minVersion);

 private:
  static void OpenStorePage();

  ForcedUpdateService& forcedUpdate;
};
