// The one tree of systems that holds all of the game's logic, in the order in which a step runs them.
#include "app/initialize_game_system.h"
#include "core/action_queue_system.h"
#include "core/game.h"
#include "core/game_services.h"
#include "core/game_state/game_state_systems.h"
#include "core/scenes/scene_systems.h"
#include "dungeon/camera/camera_systems.h"
#include "dungeon/context_ui/context_ui_system.h"
#include "dungeon/dungeon_systems.h"
#include "dungeon/input/input_systems.h"
#include "dungeon/views/view_service.h"
#include "ecs/contexts.h"
#include "ecs/game_systems.h"
#include "ecs/input_systems.h"
#include "ecs/meta_systems.h"
#include "meta/currencies/currency_systems.h"
#include "meta/events/event_unlock_system.h"
#include "meta/items/upgrade_item_system.h"
#include "meta/orders/order_systems.h"
#include "meta/shop/shop_systems.h"
#include "meta/stats/upgrade_stat_system.h"
#include "ui/kit/transition_systems.h"

namespace {

// Groups the currency, shop, event, item, stat and order systems, so that the root runs them as
// one block between InitializeGameSystem and DungeonSystems.
class MetaSystems : public Feature {
 public:
  explicit MetaSystems(Contexts& contexts) {
    Add<StartCurrencyRechargeSystem>(contexts);
    // Besides the contexts, this system and InfiniteCurrencyTimerSystem take the time service; the
    // others here get the contexts alone.
    Add<CurrencyRechargeSystem>(contexts, GameServices::Time());
    Add<AddEnergySystem>(contexts);
    Add<InfiniteCurrencyTimerSystem>(contexts, GameServices::Time());

    Add<ShopSystems>(contexts);

    Add<EventUnlockSystem>(contexts);

    Add<UpgradeItemSystem>(contexts);

    Add<UpgradeStatSystem>(contexts);

    Add<OrderTrackerSystem>(contexts);
    Add<GenerateOrderSystem>(contexts);
    Add<CompleteOrderSystem>(contexts);
  }
};

}  // namespace

// Fills updateSystems. The position of a line is its place in the step, so moving one changes
// which systems see its changes in the same step and which only in the next.
void Game::CreateSystems() {
  Contexts& contexts = Contexts::sharedInstance();
  Feature& root = updateSystems;

  root.Add<GameStateSystems>(contexts);
  root.Add<SceneSystems>(contexts);
  root.Add<DragInputSystem>(contexts);
  root.Add<TapInputSystem>(contexts);

  // Placed after the input systems and ahead of the meta and dungeon logic, which therefore runs
  // after it within a step.
  root.Add<InitializeGameSystem>(contexts);
  root.Add<MetaSystems>(contexts);
  root.Add<DungeonSystems>(contexts);

  root.Add<EnteringTransitionGameStateSystem>(contexts);
  root.Add<EnteredTransitionGameStateSystem>(contexts);

  root.Add<CameraSystems>(contexts);
  root.Add<ViewSystem>(contexts);
  root.Add<GameEventSystems>(contexts);
  root.Add<MetaEventSystems>(contexts);
  root.Add<ContextUISystem>(contexts);

  // Both cleanup features follow the other systems that share the contexts, so what they remove
  // stays readable until then.
  root.Add<GameCleanupSystems>(contexts);
  root.Add<InputCleanupSystems>(contexts);
  // Takes the queue instead of the contexts and runs last, after the cleanup.
  root.Add<ActionQueueSystem>(GameServices::ActionQueue());
}
