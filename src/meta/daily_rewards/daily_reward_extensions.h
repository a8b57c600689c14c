// The daily reward: one reward a calendar day in a week of seven, and a chest every few days. These
// helpers tell what a day or a chest is worth claiming now, and pick the pool entry that a day or a
// chest grants, the same for a preview as for the claim.
#pragma once

#include "base/reflect.h"
#include "ecs/fwd.h"
#include "ecs/records/scripts.h"

namespace DailyRewardExtensions {

// Also the state of a task set's chests.
enum class State { Claimed = 0, Claimable = 1, NonClaimable = 2 };
BOOST_DESCRIBE_ENUM(State, Claimed, Claimable, NonClaimable)

// Both need the daily reward to exist.
State GetDailyRewardDayState(MetaContext& meta, int day);
State GetDailyRewardChestState(MetaContext& meta, int chest);
// Whether the next day or the next chest can be claimed; false while the daily reward is locked.
bool HasUnclaimedDailyReward(MetaContext& meta);

// The chests that the days up to and including `dayIndex` have earned.
int EarnedChests(int dayIndex);

// The entry that a seed picks, drawn from the shared generator without moving it. Null for an empty pool.
const ScriptFunctions* PickPoolEntry(const std::vector<ScriptFunctions>& pool, int seed);
// The pool of the day of the week of `day`; null when the configuration has none.
const std::vector<ScriptFunctions>* DayPool(int day);

}  // namespace DailyRewardExtensions
