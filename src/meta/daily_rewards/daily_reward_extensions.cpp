/*
 * Derives the state of a day or a chest from the stored progress and the configured chest
 * interval, and draws the pool entry that a given seed stands for. Days count from 0 and chests
 * from 1, so a day is compared with the day index directly, while a chest is compared with the
 * number of chests earned.
 */
#include "meta/daily_rewards/daily_reward_extensions.h"

#include "base/collections.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "host/random.h"

namespace DailyRewardExtensions {

namespace {

constexpr int kDaysInWeek = 7;

}  // namespace

// An interval below one day would earn no chests rather than divide by zero.
int EarnedChests(int dayIndex) {
  const int interval = Contexts::sharedInstance().config.dailyRewardConfig().chestDayInterval;
  // With an interval of 3, day index 7 means eight days, and 8 / 3 gives two chests.
  return interval > 0 ? (dayIndex + 1) / interval : 0;
}

State GetDailyRewardDayState(MetaContext& meta, int day) {
  const DailyRewardComponent& daily = meta.dailyReward();
  // The claimed test comes first. With day 2 claimed last and a day index of 3, day 2 is claimed,
  // day 3 claimable and day 4 not yet.
  if (daily.lastClaimedDayIndex >= day) return State::Claimed;
  if (daily.dayIndex < day) return State::NonClaimable;
  return State::Claimable;
}

State GetDailyRewardChestState(MetaContext& meta, int chest) {
  const DailyRewardComponent& daily = meta.dailyReward();
  if (daily.lastClaimedChestIndex >= chest) return State::Claimed;
  if (EarnedChests(daily.dayIndex) < chest) return State::NonClaimable;
  return State::Claimable;
}

bool HasUnclaimedDailyReward(MetaContext& meta) {
  if (!meta.hasDailyReward()) return false;
  const DailyRewardComponent& daily = meta.dailyReward();
  // Looking one step ahead is enough, because when the next one is out of reach, so are those
  // after it.
  return GetDailyRewardDayState(meta, daily.lastClaimedDayIndex + 1) == State::Claimable ||
         GetDailyRewardChestState(meta, daily.lastClaimedChestIndex + 1) == State::Claimable;
}

const ScriptFunctions* PickPoolEntry(const std::vector<ScriptFunctions>& pool, int seed) {
  if (pool.empty()) return nullptr;
  const Random::SeedScope seeded(seed);
  return &pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))];
}

const std::vector<ScriptFunctions>* DayPool(int day) {
  // Pools are keyed 1 to 7, so days 0 and 7 both use key 1.
  return FindValue(Contexts::sharedInstance().config.dailyRewardConfig().dayRewardPoolList, day % kDaysInWeek + 1);
}

}  // namespace DailyRewardExtensions
