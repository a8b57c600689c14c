/*
 * Keeps the daily reward's progress in one component on the meta context and pays out what that
 * progress allows. Reaching the unlock level creates the component, a refresh request may advance
 * its day, and claim requests grant days or chests. Requests are flags on entities, which the
 * systems clear once handled. Both claims store the new progress first, then run the picked
 * scripts, collect what they granted into one shared record and show that record once.
 */
#include "meta/daily_rewards/daily_reward_systems.h"

#include <fmt/format.h>

#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/services/time/time_service.h"
#include "meta/daily_rewards/daily_reward_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "ui/kit/flying_object_helper.h"
#include "ui/kit/ui_helper.h"

namespace {

constexpr char kDaySource[] = "daily_reward";
constexpr char kChestSource[] = "daily_reward_chest";

DateTime Now() { return GameServices::Time().UtcNow(); }

// Runs one pool entry for real and adds what it granted to `rewards`.
void Grant(const ScriptFunctions* entry, int seed, const char* source, const std::shared_ptr<RewardsData>& rewards) {
  FunctionData data;
  // The seed is the day or chest number, which the cells' previews also use, so that a script
  // drawing on it can give the result that was shown.
  data.seed = seed;
  data.source = source;
  // A null entry, from a missing or empty pool, runs nothing. The day or chest still counts as
  // claimed.
  if (entry) {
    for (const ScriptFunction& call : *entry) call->Execute(&data);
  }
  RewardHelper::GetRewardData(&data, rewards);
}

void Show(const std::shared_ptr<RewardsData>& rewards) {
  // A claim that granted nothing opens no empty popup.
  if (!rewards->HasAnyReward()) return;
  FlyingObjectHelper::CreateFlyingObjects(*rewards);
  UIHelper::ShowRewardPopup(rewards, true);
}

}  // namespace

UnlockDailyRewardSystem::UnlockDailyRewardSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::PlayerLevel)),
      metaContext(contexts.meta),
      configContext(contexts.config) {}

// Once the component exists, later level changes are filtered out, so progress is not reset.
bool UnlockDailyRewardSystem::Filter(MetaEntity&) { return !metaContext.hasDailyReward(); }

void UnlockDailyRewardSystem::Execute(const MetaEntities&) {
  if (metaContext.hasDailyReward()) return;
  if (metaContext.playerLevel().currentLevel < configContext.dailyRewardConfig().unlockLevel) return;
  // Day 0 is open at once, since -1 means that no day is claimed. Chests count from 1, so 0 means
  // that none is claimed.
  metaContext.SetDailyReward(0, -1, DateTime::MinValue(), 0);
}

DailyRewardSystem::DailyRewardSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::RefreshDailyRewardDay)), metaContext(contexts.meta) {}

void DailyRewardSystem::Execute(const MetaEntities& entities) {
  for (MetaEntity& entity : entities) {
    if (metaContext.hasDailyReward()) {
      const auto [dayIndex, lastClaimedDayIndex, lastClaimedDate, lastClaimedChestIndex] = metaContext.dailyReward();
      const bool isClaimed = dayIndex == lastClaimedDayIndex;
      // Calendar dates in UTC are compared, not elapsed hours: a claim at 23:50 lets the day move
      // on at 00:10. A clock set back gives a negative difference and changes nothing.
      if (isClaimed && (Now().Date() - lastClaimedDate.Date()).Days() >= 1) {
        // The day goes up by one however long the player was away, so an absence skips no rewards.
        // The new day is unclaimed, which stops a second request from advancing it again.
        metaContext.ReplaceDailyReward(dayIndex + 1, lastClaimedDayIndex, lastClaimedDate, lastClaimedChestIndex);
      }
    }
    entity.SetRefreshDailyRewardDay(false);
  }
}

ClaimDailyRewardSystem::ClaimDailyRewardSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::ClaimDailyReward)), metaContext(contexts.meta) {}

void ClaimDailyRewardSystem::Execute(const MetaEntities& entities) {
  for (MetaEntity& entity : entities) {
    if (metaContext.hasDailyReward()) ClaimDays();
    // Cleared even when there was nothing to claim, so that the next press sets the flag anew.
    entity.SetClaimDailyReward(false);
  }
}

void ClaimDailyRewardSystem::ClaimDays() {
  // These are copies. The loop below still needs the old last claimed day after the component has
  // been replaced.
  const auto [dayIndex, lastClaimedDayIndex, lastClaimedDate, lastClaimedChestIndex] = metaContext.dailyReward();
  if (dayIndex == lastClaimedDayIndex) return;
  // Replaced before anything is granted, so that whatever reads the component during the grants
  // finds these days already claimed.
  metaContext.ReplaceDailyReward(dayIndex, dayIndex, Now(), lastClaimedChestIndex);

  const auto rewards = std::make_shared<RewardsData>();
  for (int day = lastClaimedDayIndex + 1; day <= dayIndex; ++day) {
    const std::vector<ScriptFunctions>* pool = DailyRewardExtensions::DayPool(day);
    // Seeding with the day picks the same entry as the cell's preview did.
    Grant(pool ? DailyRewardExtensions::PickPoolEntry(*pool, day) : nullptr, day, kDaySource, rewards);
    GameServices::AnalyticsHandler().SendDailyRewardEvent(day);
  }
  Show(rewards);
}

ClaimDailyRewardChestSystem::ClaimDailyRewardChestSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::ClaimDailyRewardChest)), metaContext(contexts.meta) {}

void ClaimDailyRewardChestSystem::Execute(const MetaEntities& entities) {
  for (MetaEntity& entity : entities) {
    if (metaContext.hasDailyReward()) ClaimChests();
    entity.SetClaimDailyRewardChest(false);
  }
}

// The totals sent with each chest are those of every chest of this claim so far.
void ClaimDailyRewardChestSystem::ClaimChests() {
  const auto [dayIndex, lastClaimedDayIndex, lastClaimedDate, lastClaimedChestIndex] = metaContext.dailyReward();
  // Today counts even if its own reward is unclaimed. With an interval of 3 and day index 5, two
  // chests are due; if none was claimed yet, chests 1 and 2 are both granted.
  const int due = DailyRewardExtensions::EarnedChests(dayIndex);
  if (due == lastClaimedChestIndex) return;
  metaContext.ReplaceDailyReward(dayIndex, lastClaimedDayIndex, Now(), due);

  const auto& pool = Contexts::sharedInstance().config.dailyRewardConfig().chestRewardPoolList;
  const auto rewards = std::make_shared<RewardsData>();
  for (int chest = lastClaimedChestIndex + 1; chest <= due; ++chest) {
    // All chests share one pool, so the chest number as the seed is what tells their picks apart.
    Grant(DailyRewardExtensions::PickPoolEntry(pool, chest), chest, kChestSource, rewards);
    GameServices::AnalyticsHandler().SendBoxOpenEvent(fmt::format("chest_{0}", chest), kChestSource,
                                                      rewards->totalDict);
  }
  Show(rewards);
}

DailyRewardSystems::DailyRewardSystems(Contexts& contexts) {
  Add<UnlockDailyRewardSystem>(contexts);
  Add<DailyRewardSystem>(contexts);
  Add<ClaimDailyRewardSystem>(contexts);
  Add<ClaimDailyRewardChestSystem>(contexts);
}
