/*
 * Adds the view models for what lasts between runs, such as orders, worlds, stats, events, tasks
 * and training. Several lines put the view model of a whole beside that of one entry, as with
 * OrdersViewModel and OrderViewModel.
 */
#include "app/components/components.h"
#include "meta/daily_rewards/daily_reward_view_models.h"
#include "meta/daily_shop/daily_shop_view_models.h"
#include "meta/events/event_view_models.h"
#include "meta/events/fortune_wheel.h"
#include "meta/orders/order_view_models.h"
#include "meta/player/player_view_models.h"
#include "meta/stats/stat_view_models.h"
#include "meta/tasks/task_view_models.h"
#include "meta/training/training_view_models.h"
#include "meta/worlds/dungeon_view_models.h"
#include "meta/worlds/world_view_models.h"

void RegisterMetaComponents(ComponentRegistry& registry) {
  registry.Add<PlayerLevelViewModel, PurchasableViewController>();
  registry.Add<OrdersViewModel, OrderViewModel, OrderRequirementViewModel, CustomerViewModel>();
  // These describe dungeons outside a run; DungeonViewController, for the run itself, is added by
  // RegisterDungeonComponents.
  registry.Add<WorldsViewModel, WorldViewModel, CurrentDungeonViewModel, DungeonsViewModel, DungeonViewModel>();
  registry.Add<StatsViewModel, StatViewModel, StatTokenViewModel>();
  registry.Add<EventsViewModel, EventViewModel, FortuneWheelViewModel>();
  registry.Add<DailyRewardsViewModel, DailyRewardViewModel, DailyRewardChestViewModel>();
  // The daily shop is registered here, while ShopViewModel and ShopProductViewModel are in
  // RegisterShopComponents.
  registry.Add<DailyShopViewModel, DailyShopProductViewModel>();
  registry.Add<TaskSetViewModel, TaskViewModel, TaskChestViewModel>();
  registry.Add<TrainingViewModel, TrainingSlotViewModel, TrainingCardViewModel, TrainingCardRewardInfoModel>();
}
