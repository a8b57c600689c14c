// The daily reward's panel, with a cell for each day of the shown week and for each chest of the shown
// set of five. While the daily reward is locked the panel says so and shows nothing else.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "ecs/meta.h"
#include "framework/ui/structure_binders.h"
#include "framework/ui/view_model.h"
#include "meta/daily_rewards/daily_reward_extensions.h"

// Declares the view models for the panel and for its two kinds of cell. Each holds copies of what
// it shows, which the UI reads through the getters and which are announced when they change. All
// three implement the daily reward listener, so they must be destroyed properly to be
// unregistered. The panel hands out day indices from 0 and chest numbers from 1, and the cells
// expect exactly those.
struct RewardData;
using RewardRows = std::vector<std::pair<std::string, std::shared_ptr<RewardData>>>;

class DailyRewardsViewModel : public ViewModelBase, public IAnyDailyRewardListener {
 public:
  // The divisor for both the shown set and the progress within it.
  static constexpr int kChestsInSet = 5;
  // DayInWeek of the day cells is derived from this too, and it has to agree with the seven pool
  // keys that DayPool uses.
  static constexpr int kDaysInWeek = 7;

  static void Describe(Description<DailyRewardsViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void ClaimDayRewards();
  void ClaimChestRewards();
  void OpenPopup();

  // The panel takes just the day index from the arguments and reads the rest from the component.
  void OnAnyDailyReward(MetaEntity& entity, int dayIndex, int lastClaimedDayIndex, DateTime lastClaimedDate,
                        int lastClaimedChestIndex) override;

  bool IsUnlocked() const { return isUnlocked; }
  int CurrentDay() const { return currentDay; }
  const std::vector<UIListBinder::ListBindingIndexData>& Rewards() const { return rewards; }
  const std::vector<int>& Chests() const { return chests; }
  const std::string& RemainingTime() const { return remainingTime; }
  float ChestProgression() const { return chestProgression; }

 private:
  void OnFrame() override;
  void UpdateLists();
  void UpdateRemainingTime();

  bool isUnlocked = false;
  // Counted from 1, so 0 remains until the daily reward is unlocked.
  int currentDay = 0;
  // The seven days of the shown week as indices from 0, each with a mark that is 1 for the week's
  // last day.
  std::vector<UIListBinder::ListBindingIndexData> rewards;
  std::vector<int> chests;
  std::string remainingTime;
  // The share of the shown set that the days so far have earned, including part of a chest.
  float chestProgression = 0;

  // No real week or set has this value, so the first UpdateLists builds both lists.
  int shownWeek = std::numeric_limits<int>::min();
  int shownChestSet = std::numeric_limits<int>::min();
  // No clock second equals -1, so the first frame after unlocking updates the countdown.
  int lastSecond = -1;
  // Owned by the panel: created in Initialize and destroyed in Destroy.
  MetaEntityRef listenerEntity;
};

// One day. Takes the day's index, an int.
class DailyRewardViewModel : public ViewModelBase, public IAnyDailyRewardListener {
 public:
  static void Describe(Description<DailyRewardViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void OnAnyDailyReward(MetaEntity& entity, int dayIndex, int lastClaimedDayIndex, DateTime lastClaimedDate,
                        int lastClaimedChestIndex) override;

  int DayInWeek() const { return dayInWeek; }
  DailyRewardExtensions::State CurrentState() const { return currentState; }
  const RewardRows& Rewards() const { return rewards; }

 private:
  // Index from 0 over all weeks, also the seed of the preview. dayInWeek is its place from 1 to 7.
  int day = 0;
  int dayInWeek = 0;
  DailyRewardExtensions::State currentState = DailyRewardExtensions::State::NonClaimable;
  RewardRows rewards;
  // The shared daily reward entity. The cell only adds and removes its listener there and does not
  // destroy it.
  MetaEntityRef dailyReward;
};

// One chest. Takes the chest's index, an int, counted from 1.
class DailyRewardChestViewModel : public ViewModelBase, public IAnyDailyRewardListener {
 public:
  static void Describe(Description<DailyRewardChestViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void OnAnyDailyReward(MetaEntity& entity, int dayIndex, int lastClaimedDayIndex, DateTime lastClaimedDate,
                        int lastClaimedChestIndex) override;

  int Day() const { return day; }
  DailyRewardExtensions::State CurrentState() const { return currentState; }
  const RewardRows& Rewards() const { return rewards; }

 private:
  int chest = 0;
  // The day that earns the chest, counted from 1, unlike the day index.
  int day = 0;
  DailyRewardExtensions::State currentState = DailyRewardExtensions::State::NonClaimable;
  RewardRows rewards;
  MetaEntityRef dailyReward;
};
