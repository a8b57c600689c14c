/*
 * Feeds the daily reward panel and its cells from the stored progress, and turns button presses
 * into request flags that the claim systems serve. The panel builds lists of day and chest
 * numbers, and each cell takes one such number and works out its own state and reward preview.
 * Panel and cells listen for changes of the daily reward, so a claim reaches them through the
 * component and not as a result of the press. The countdown alone is driven by frames.
 */
#include "meta/daily_rewards/daily_reward_view_models.h"

#include "core/game_services.h"
#include "ecs/config.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/services/time/time_service.h"
#include "framework/utils/time_helper.h"
#include "meta/rewards/reward_extensions.h"
#include "ui/kit/ui_views.h"

namespace {

using DailyRewardExtensions::State;

DateTime Now() { return GameServices::Time().UtcNow(); }
MetaContext& Meta() { return Contexts::sharedInstance().meta; }
int ChestDayInterval() { return Contexts::sharedInstance().config.dailyRewardConfig().chestDayInterval; }

// What an entry would grant, without granting it.
RewardRows Preview(const ScriptFunctions* entry, int seed, const std::string& source) {
  FunctionData data;
  // Must be the seed that the real claim uses, or the preview could show other rewards than those
  // granted.
  data.seed = seed;
  // Marks the run as a trial. The claim systems run the same scripts without setting this.
  data.isSandbox = true;
  data.source = source;
  if (entry) {
    for (const ScriptFunction& call : *entry) call->Execute(&data);
  }
  return RewardHelper::GetRewardData(&data)->allRewards;
}

}  // namespace

void DailyRewardsViewModel::Describe(Description<DailyRewardsViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("IsUnlocked", &DailyRewardsViewModel::IsUnlocked);
  d.Property("CurrentDay", &DailyRewardsViewModel::CurrentDay);
  d.Property("Rewards", &DailyRewardsViewModel::Rewards);
  d.Property("Chests", &DailyRewardsViewModel::Chests);
  d.Property("RemainingTime", &DailyRewardsViewModel::RemainingTime);
  d.Property("ChestProgression", &DailyRewardsViewModel::ChestProgression);
  d.Handler("ClaimDayRewards", &DailyRewardsViewModel::ClaimDayRewards);
  d.Handler("ClaimChestRewards", &DailyRewardsViewModel::ClaimChestRewards);
  d.Handler("OpenPopup", &DailyRewardsViewModel::OpenPopup);
}

void DailyRewardsViewModel::Initialize(const Value&) {
  // Resetting both markers makes UpdateLists rebuild and announce the lists even if this view
  // model was shown before with the same week and set.
  shownWeek = std::numeric_limits<int>::min();
  shownChestSet = std::numeric_limits<int>::min();
  if (Meta().hasDailyReward()) {
    UpdateLists();
    UpdateRemainingTime();
    Announce("CurrentDay", currentDay, Meta().dailyReward().dayIndex + 1);
  }
  Announce("IsUnlocked", isUnlocked, Meta().hasDailyReward());
  // The listener sits on an entity of its own because the daily reward's entity does not exist
  // while locked, and the panel has to hear of the unlocking.
  listenerEntity = Meta().CreateEntity();
  listenerEntity->AddAnyDailyRewardListener(this);
}

void DailyRewardsViewModel::Destroy() {
  // Takes the listener away with its entity, which would otherwise keep a pointer to this view
  // model.
  if (listenerEntity) listenerEntity->Destroy();
  listenerEntity = {};
}

void DailyRewardsViewModel::ClaimDayRewards() {
  // Just raises the request. ClaimDailyRewardSystem grants the days and clears the flag.
  if (Meta().hasDailyReward()) Meta().dailyRewardEntity()->SetClaimDailyReward(true);
}

void DailyRewardsViewModel::ClaimChestRewards() {
  if (Meta().hasDailyReward()) Meta().dailyRewardEntity()->SetClaimDailyRewardChest(true);
}

void DailyRewardsViewModel::OpenPopup() { UIViews::Popup::DailyReward.Show(); }

void DailyRewardsViewModel::OnAnyDailyReward(MetaEntity&, int dayIndex, int, DateTime, int) {
  // Unlocking arrives here too, as the component's first change, and then fills the lists for the
  // first time.
  Announce("IsUnlocked", isUnlocked, Meta().hasDailyReward());
  if (Meta().hasDailyReward()) UpdateLists();
  Announce("CurrentDay", currentDay, dayIndex + 1);
}

void DailyRewardsViewModel::OnFrame() {
  // Runs each frame but goes on only when the clock's second has changed, which spares formatting
  // the same text again.
  if (!Meta().hasDailyReward() || Now().Second() == lastSecond) return;
  UpdateRemainingTime();
}

// The week stays on today's row until today is claimed, and then shows tomorrow's.
void DailyRewardsViewModel::UpdateLists() {
  const auto [dayIndex, lastClaimedDayIndex, lastClaimedDate, lastClaimedChestIndex] = Meta().dailyReward();
  const int interval = ChestDayInterval();

  // Follows the first unclaimed day, or the last claimed one when all are claimed. With day 6
  // claimed and the index still 6, 6 / 7 keeps week 0 on show; when the index becomes 7, (6 + 1) /
  // 7 opens week 1. Right after unlocking, -1 + 1 gives week 0.
  const int week = (dayIndex != lastClaimedDayIndex ? lastClaimedDayIndex + 1 : lastClaimedDayIndex) / kDaysInWeek;
  if (week != shownWeek) {
    shownWeek = week;
    rewards.clear();
    for (int day = week * kDaysInWeek; day < (week + 1) * kDaysInWeek; ++day) {
      // Week 1 holds days 7 to 13, and day 13 is the one marked with 1.
      const bool isLastOfWeek = day % kDaysInWeek == kDaysInWeek - 1;
      rewards.push_back({day, isLastOfWeek ? 1 : 0});
    }
    OnPropertyChanged("Rewards");
  }

  // The right side is the chest being worked towards, today included. With an interval of 3 and
  // day index 14 it is 17 / 3 = 5. If chest 5 is claimed, it stays the reference and its full set
  // remains on show; at index 15 the result is 6, and the next set appears.
  const bool isNextChestClaimed = interval > 0 && lastClaimedChestIndex == (dayIndex + interval) / interval;
  const int nextChest = isNextChestClaimed ? lastClaimedChestIndex : lastClaimedChestIndex + 1;
  // Chests count from 1, hence the subtraction: chests 1 to 5 are set 0, chests 6 to 10 set 1.
  const int chestSet = (nextChest - 1) / kChestsInSet;
  if (chestSet != shownChestSet) {
    shownChestSet = chestSet;
    chests.clear();
    for (int chest = chestSet * kChestsInSet + 1; chest <= (chestSet + 1) * kChestsInSet; ++chest) {
      chests.push_back(chest);
    }
    OnPropertyChanged("Chests");
  }

  // Kept fractional so that the bar moves every day and not just at a chest. With an interval of 3
  // and day index 6, 7 / 3 is about 2.33 chests, or 0.47 of the first set.
  const double days = interval > 0 ? static_cast<double>(dayIndex + 1) / interval : 0;
  Announce("ChestProgression", chestProgression, static_cast<float>((days - chestSet * kChestsInSet) / kChestsInSet));
}

void DailyRewardsViewModel::UpdateRemainingTime() {
  const DateTime now = Now();
  lastSecond = now.Second();
  // Time left until the next midnight in UTC, the same boundary that DailyRewardSystem goes by. At
  // 22:30 it is 5400 seconds.
  const double seconds = (now.Date().AddDays(1) - now).TotalSeconds();
  const std::string text = TimeHelper::FormatTimeChars(seconds, true, 2);
  if (text != remainingTime) Announce("RemainingTime", remainingTime, text);
}

void DailyRewardViewModel::Describe(Description<DailyRewardViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("DayInWeek", &DailyRewardViewModel::DayInWeek);
  d.Property("CurrentState", &DailyRewardViewModel::CurrentState);
  d.Property("Rewards", &DailyRewardViewModel::Rewards);
}

// Needs the daily reward to exist, which holds for cells made from the panel's lists, as those are
// filled only once it is unlocked.
void DailyRewardViewModel::Initialize(const Value& arg) {
  day = ConvertScriptValue<int>(arg);
  Announce("DayInWeek", dayInWeek, day % DailyRewardsViewModel::kDaysInWeek + 1);
  Announce("CurrentState", currentState, DailyRewardExtensions::GetDailyRewardDayState(Meta(), day));

  const std::vector<ScriptFunctions>* pool = DailyRewardExtensions::DayPool(day);
  // Previewed once, since the result follows from the day and not from whether it is claimed.
  Announce("Rewards", rewards,
           Preview(pool ? DailyRewardExtensions::PickPoolEntry(*pool, day) : nullptr, day, "unknown"));

  dailyReward = Meta().dailyRewardEntity();
  dailyReward->AddAnyDailyRewardListener(this);
}

void DailyRewardViewModel::Destroy() {
  // Removes just this listener, because other cells register on the same entity. The checks cover
  // an entity or a listener component that is already gone.
  if (dailyReward && dailyReward->hasAnyDailyRewardListener()) dailyReward->RemoveAnyDailyRewardListener(this);
  dailyReward = {};
}

void DailyRewardViewModel::OnAnyDailyReward(MetaEntity&, int, int, DateTime, int) {
  Announce("CurrentState", currentState, DailyRewardExtensions::GetDailyRewardDayState(Meta(), day));
}

void DailyRewardChestViewModel::Describe(Description<DailyRewardChestViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Day", &DailyRewardChestViewModel::Day);
  d.Property("CurrentState", &DailyRewardChestViewModel::CurrentState);
  d.Property("Rewards", &DailyRewardChestViewModel::Rewards);
}

void DailyRewardChestViewModel::Initialize(const Value& arg) {
  chest = ConvertScriptValue<int>(arg);
  // The day number, counted from 1, on which the chest is earned: chest 2 at an interval of 3
  // shows day 6, which is day index 5.
  Announce("Day", day, chest * ChestDayInterval());
  Announce("CurrentState", currentState, DailyRewardExtensions::GetDailyRewardChestState(Meta(), chest));

  dailyReward = Meta().dailyRewardEntity();
  dailyReward->AddAnyDailyRewardListener(this);

  const auto& pool = Contexts::sharedInstance().config.dailyRewardConfig().chestRewardPoolList;
  // The pool and seed match those in ClaimChests, so the same entry is picked there.
  Announce("Rewards", rewards, Preview(DailyRewardExtensions::PickPoolEntry(pool, chest), chest, "daily_reward_chest"));
}

void DailyRewardChestViewModel::Destroy() {
  if (dailyReward && dailyReward->hasAnyDailyRewardListener()) dailyReward->RemoveAnyDailyRewardListener(this);
  dailyReward = {};
}

void DailyRewardChestViewModel::OnAnyDailyReward(MetaEntity&, int, int, DateTime, int) {
  // Advancing the day can make this chest claimable, and claiming it changes the state again.
  Announce("CurrentState", currentState, DailyRewardExtensions::GetDailyRewardChestState(Meta(), chest));
}
