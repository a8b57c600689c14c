#include "app/components/components.h"
#include "meta/events/event_view_models.h"
#include "meta/events/fortune_wheel.h"
#include "meta/orders/order_view_models.h"
#include "meta/player/player_view_models.h"
#include "meta/stats/stat_view_models.h"
#include "meta/worlds/dungeon_view_models.h"
#include "meta/worlds/world_view_models.h"

void RegisterMetaComponents(ComponentRegistry& registry) {
  registry.Add<PlayerLevelViewModel, PurchasableViewController>();
  registry.Add<OrdersViewModel, OrderViewModel, OrderRequirementViewModel, CustomerViewModel>();
  registry.Add<WorldsViewModel, WorldViewModel, CurrentDungeonViewModel, DungeonsViewModel, DungeonViewModel>();
  registry.Add<StatsViewModel, StatViewModel, StatTokenViewModel>();
  registry.Add<EventsViewModel, EventViewModel, FortuneWheelViewModel>();
}
