/*
 * Unlocks in two stages: UnlockAll swaps the locked flag for a purchasable component, and EndSale,
 * called back by the lifecycle service, takes that component away again.
 */
#include "core/game_extensions.h"

#include "ecs/game.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/utils/console_declarations.h"

namespace {

// Long enough for listeners to hear of the first change before the second.
constexpr int kFramesOnSale = 5;

// Looks the entities up when it runs, so it takes in every purchasable one, including those on
// sale before UnlockAll.
void EndSale() {
  for (GameEntity& entity : Contexts::sharedInstance().game.GetEntities(GameMatcher::Purchasable)) {
    entity.RemovePurchasable();
  }
}

}  // namespace

void GameExtensions::UnlockAll() {
  for (GameEntity& entity : Contexts::sharedInstance().game.GetEntities(GameMatcher::Locked)) {
    entity.SetLocked(false);
    // An entity that is already purchasable keeps its own value.
    if (!entity.hasPurchasable()) entity.AddPurchasable(1);
  }
  AppServices::Lifecycle().DelayedCallByFrame(kFramesOnSale, &EndSale);
}

ConsoleTypeDeclarations GameExtensions::ConsoleDeclarations() {
  return {.name = "GameExtensions",
          .operations = {ConsoleOperation::Of("UnlockAll", &GameExtensions::UnlockAll).Command("unlock_all")}};
}
