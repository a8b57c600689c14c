/*
 * Creates live products from the configuration, runs their timers and refills their units. At
 * start-up the restored products get the timers and counters they lack, and then the missing
 * products are made; a collector picks those up for the same set-up in Execute. A countdown that
 * runs out destroys its product. A schedule that runs out raises a flag instead, the UTC clock
 * confirms it, and a second flag tells the free-unit refill to act. The systems hand work to each
 * other through such flags and components on the product entity.
 */
#include "meta/shop/shop_systems.h"

#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/services/time/time_service.h"
#include "framework/utils/time_helper.h"
#include "host/log.h"
#include "meta/daily_shop/daily_shop_systems.h"
#include "meta/shop/shop_extensions.h"
#include "meta/shop/shop_purchases.h"

namespace {

DateTime Now() { return GameServices::Time().UtcNow(); }
double SecondsUntil(DateTime time) { return (time - Now()).TotalSeconds(); }
const ConfigEntity& ConfigOf(const MetaEntity& product) { return *ConfigManager::GetConfig(product.uniqueId().id); }

bool HasEnded(const ConfigEntity& config) {
  if (!config.hasTimedShopProductConfig()) return false;
  // A product without an end time never ends by this test; a duration alone does not count.
  const std::optional<DateTime>& endTime = config.timedShopProductConfig().endTime;
  return endTime && *endTime <= Now();
}

// Timers run down in place. True when the whole seconds changed, which is when listeners are told.
bool CountDown(double& seconds, float delta) {
  const double before = seconds;
  // Writes through the reference into the component itself, which raises no event. Callers
  // therefore replace the component with its own new value when this returns true.
  seconds -= delta;
  return TimeHelper::IsSecondChanged(before, seconds);
}

// False when the product is past its end time.
bool StartTimers(MetaEntity& product, const TimedShopProductConfigComponent& timed) {
  // A duration wins over a schedule, and a schedule over an end time, when none of the timers
  // exists yet. The checks for existing components keep a restored product on the time it had left
  // instead of starting it afresh.
  if (timed.duration > 0 && !product.hasTimedShopProduct()) {
    product.AddTimedShopProduct(timed.duration);
  } else if (timed.refreshCronExpression && !product.hasRefreshingShopProduct()) {
    const std::optional<DateTime> next = timed.refreshCronExpression->GetNextOccurrence(Now());
    if (next) product.AddRefreshingShopProduct(SecondsUntil(*next), *next);
  } else if (timed.endTime && !product.hasTimedShopProduct()) {
    // Only a product without a countdown is compared with its end time. With an end at 12:00:00
    // and a clock at 11:58:30 it gets 90 seconds; from then on the countdown alone decides.
    if (*timed.endTime <= Now()) return false;
    product.AddTimedShopProduct(SecondsUntil(*timed.endTime));
  }
  return true;
}

// Refreshes once at most, however many occurrences have passed.
void CompareWithClock(MetaEntity& product) {
  RefreshingShopProductComponent& schedule = product.refreshingShopProduct();
  const DateTime now = Now();
  // The countdown follows frame time and can run out before the date is reached. If 30 seconds are
  // still missing by the clock, the timer is set to 30 and no refresh happens. At exactly the due
  // moment it is set to 0, so the product is looked at again in the next pass.
  if (now <= schedule.nextRefreshDate) {
    schedule.checkTimer = SecondsUntil(schedule.nextRefreshDate);
    return;
  }

  const CronExpression& cron = Require(ConfigOf(product).timedShopProductConfig().refreshCronExpression, "A schedule");
  // The next date is counted from now, not from the missed one. With a daily midnight schedule due
  // on Monday and a clock at Wednesday 10:00, the next date is Thursday and the product refreshes
  // once.
  if (const std::optional<DateTime> next = cron.GetNextOccurrence(now)) {
    schedule.nextRefreshDate = *next;
    schedule.checkTimer = SecondsUntil(*next);
  }
  product.SetShopProductRefreshCompleted(true);
}

}  // namespace

InitializeShopProductsSystem::InitializeShopProductsSystem(Contexts& contexts) : metaContext(contexts.meta) {}

void InitializeShopProductsSystem::Initialize() {
  // The collector has to exist before Offer runs, since it gathers only what is flagged from here
  // on. Restored products carry the flag already and are therefore set up directly in the next
  // line.
  addedProducts = metaContext.CreateCollector(MetaMatcher::ShopProduct);
  for (MetaEntity& restored : metaContext.GetEntities(MetaMatcher::ShopProduct)) InitializeProduct(restored);

  for (ConfigEntity& config : ConfigManager::GetConfig(ConfigMatcher::ShopProductConfig)) {
    // One live product per id: whatever the save restored is kept and not offered again.
    if (ContextsExtensions::GetEntityWithUniqueId(metaContext, config.uniqueId().id)) continue;
    // HasEnded also keeps a restored product that was just destroyed for its end time from being
    // made anew.
    if (ShopExtensions::CanPurchaseProduct(config) && !HasEnded(config)) Offer(config);
  }
}

void InitializeShopProductsSystem::Offer(const ConfigEntity& config) {
  const std::string& id = config.uniqueId().id;
  const ScriptFunctions& triggers = config.shopProductConfig().triggerFunctions;
  // Triggers take precedence: a product that has them gets its entity from the script, even when
  // it is also timed or rewarded. A product with neither triggers nor a timed or rewarded
  // configuration gets no live entity here.
  if (!triggers.empty()) {
    FunctionData data;
    data.args["product_id"] = id;
    for (const ScriptFunction& trigger : triggers) {
      // The result is dereferenced at once, so each trigger has to return an entity. It is not a
      // shop product yet; ShopTriggerSystem swaps the flag, and that brings it to
      // InitializeProduct.
      MetaEntity& product = *ConvertScriptValue<MetaEntityRef>(trigger->Execute(&data));
      product.AddUniqueId(id);
      product.SetShopTrigger(true);
    }
  } else if (config.hasTimedShopProductConfig() || config.hasRewardedShopProductConfig()) {
    MetaEntity& product = metaContext.CreateEntity();
    // The id is set before the flag because the set-up finds the configuration through the id.
    product.AddUniqueId(id);
    product.SetShopProduct(true);
  }
}

void InitializeShopProductsSystem::Execute() {
  if (addedProducts.empty()) return;

  for (MetaEntity& product : addedProducts.Take()) {
    // A product may have lost its flag between being collected and being handled here.
    if (product.isShopProduct()) InitializeProduct(product);
  }
}

void InitializeShopProductsSystem::InitializeProduct(MetaEntity& entity) {
  const ConfigEntity& config = ConfigOf(entity);
  if (config.hasTimedShopProductConfig() && !StartTimers(entity, config.timedShopProductConfig())) {
    Log::Info("Destroyed shop product " + entity.uniqueId().id);
    entity.Destroy();
    // The entity is gone at this point, so the counters below must not be added to it.
    return;
  }

  const int freeUnits = config.hasFreeShopProductConfig() ? config.freeShopProductConfig().amount : 0;
  // Counters are added only where none exists. A product restored with 1 of 3 free units keeps 1,
  // and one that has used them all keeps its counter at 0 instead of getting 3 again.
  if (freeUnits > 0 && !entity.hasFreePurchaseCounter()) entity.AddFreePurchaseCounter(freeUnits);

  const int rewardedUnits =
      config.hasRewardedShopProductConfig() ? config.rewardedShopProductConfig().rewardedVideo : 0;
  if (rewardedUnits > 0 && !entity.hasRewardedCounter()) entity.AddRewardedCounter(rewardedUnits);
}

ShopTriggerSystem::ShopTriggerSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::ShopTrigger)) {}

bool ShopTriggerSystem::Filter(MetaEntity& entity) { return entity.isShopTrigger(); }

void ShopTriggerSystem::Execute(const MetaEntities& entities) {
  for (MetaEntity& product : entities) {
    product.SetShopTrigger(false);
    product.SetShopProduct(true);
  }
}

TimedShopProductTimeSystem::TimedShopProductTimeSystem(Contexts& contexts)
    : metaContext(contexts.meta), timeService(GameServices::Time()) {}

void TimedShopProductTimeSystem::Initialize() { countdowns = metaContext.GetGroup(MetaMatcher::TimedShopProduct); }

void TimedShopProductTimeSystem::Execute() {
  // Works on a snapshot because destroying a product takes it out of the group during the loop.
  for (MetaEntity& product : countdowns.Snapshot()) {
    if (CountDown(product.timedShopProduct().remainingTime, timeService.DeltaTime())) {
      product.ReplaceTimedShopProduct(product.timedShopProduct().remainingTime);
    }
    // Strictly below zero: a product at exactly 0 lives until the next pass.
    if (product.timedShopProduct().remainingTime < 0) product.Destroy();
  }
}

RefreshingShopProductSystem::RefreshingShopProductSystem(Contexts& contexts) : metaContext(contexts.meta) {}

void RefreshingShopProductSystem::Initialize() {
  scheduledProducts = metaContext.GetGroup(MetaMatcher::RefreshingShopProduct);
  dueProducts = metaContext.CreateCollector(MetaMatcher::RefreshShopProduct);

  // The catch-up at start-up flags products before the collector exists, so flag those anew.
  for (MetaEntity& product : metaContext.GetEntities(MetaMatcher::RefreshShopProduct)) {
    // Setting a flag that is already set raises no event, so it is lowered first to make the
    // collector notice.
    product.SetRefreshShopProduct(false);
    product.SetRefreshShopProduct(true);
  }
}

void RefreshingShopProductSystem::Execute() {
  for (MetaEntity& product : scheduledProducts.Snapshot()) {
    if (CountDown(product.refreshingShopProduct().checkTimer, GameServices::Time().DeltaTime())) {
      // Copies both values out first, so that the arguments do not refer to the component that is
      // being replaced.
      const auto [checkTimer, nextRefreshDate] = product.refreshingShopProduct();
      product.ReplaceRefreshingShopProduct(checkTimer, nextRefreshDate);
    }
    // This only makes the product due. CompareWithClock, further down in the same Execute, decides
    // whether it refreshes or waits on.
    if (product.refreshingShopProduct().checkTimer <= 0) product.SetRefreshShopProduct(true);
  }

  if (dueProducts.empty()) return;
  for (MetaEntity& product : dueProducts.Take()) {
    // The flag alone is not enough, since CompareWithClock reads the schedule component.
    if (!product.hasRefreshingShopProduct()) continue;
    CompareWithClock(product);
    product.SetRefreshShopProduct(false);
  }
}

RefreshFreePurchaseSystem::RefreshFreePurchaseSystem(Contexts& contexts) : metaContext(contexts.meta) {}

void RefreshFreePurchaseSystem::Initialize() {
  refreshedProducts = metaContext.CreateCollector(
      MetaMatcher::AllOf(MetaMatcher::FreePurchaseCounter, MetaMatcher::ShopProductRefreshCompleted));
}

void RefreshFreePurchaseSystem::Execute() {
  if (refreshedProducts.empty()) return;

  for (MetaEntity& product : refreshedProducts.Take()) {
    // The product may have been destroyed after it was collected, for example by its own
    // countdown.
    if (!product.isEnabled()) continue;

    // The flag goes first, or the new counter would be collected again.
    product.SetShopProductRefreshCompleted(false);
    const ConfigEntity& config = ConfigOf(product);
    // Sets the full amount and does not add to the rest: 1 unit left of 3 becomes 3, not 4.
    product.ReplaceFreePurchaseCounter(config.hasFreeShopProductConfig() ? config.freeShopProductConfig().amount : 0);
  }
}

RewardedVideoRefreshSystem::RewardedVideoRefreshSystem(Contexts& contexts) : metaContext(contexts.meta) {}

void RewardedVideoRefreshSystem::Initialize() {
  refillingProducts = metaContext.GetGroup(MetaMatcher::RewardedRefreshTime);
}

void RewardedVideoRefreshSystem::Execute() {
  for (MetaEntity& product : refillingProducts.Snapshot()) {
    if (CountDown(product.rewardedRefreshTime().remainingTime, GameServices::Time().DeltaTime())) {
      product.ReplaceRewardedRefreshTime(product.rewardedRefreshTime().remainingTime);
    }
    if (product.rewardedRefreshTime().remainingTime > 0) continue;

    product.ReplaceRewardedCounter(ConfigOf(product).rewardedShopProductConfig().rewardedVideo);
    product.RemoveRewardedRefreshTime();
  }
}

// The order matters for the hand-over of flags: the schedules run before the refill of free units,
// so a refresh completed in one pass can be used up in the same pass.
ShopSystems::ShopSystems(Contexts& contexts) {
  Add<InitializeShopProductsSystem>(contexts);
  Add<ShopTriggerSystem>(contexts);
  Add<TimedShopProductTimeSystem>(contexts);
  Add<RefreshingShopProductSystem>(contexts);
  Add<PurchaseCurrencyShopProductSystem>(contexts);
  Add<PurchaseDailyShopProductSystem>(contexts);
  Add<RefreshDailyShopSystem>(contexts);
  Add<RefreshFreePurchaseSystem>(contexts);
}
