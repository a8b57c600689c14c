/*
 * Drives the daily reward systems through days, chests and the panel that shows them. The systems
 * are added to a separate tree once the game has started, and they keep their progress in one
 * DailyReward component. A test asks for something by setting a flag on the entity that holds it;
 * the systems answer within two steps and clear the flag, whether or not they grant anything.
 * Dates come from virtual time, which the tests move by hand.
 */
#include <fmt/format.h>

#include "ecs/meta.h"
#include "ecs/records/rewards.h"
#include "framework/ui/ui_control_module.h"
#include "host/scene/scene_object.h"
#include "host/time.h"
#include "host/widgets/label.h"
#include "meta/daily_rewards/daily_reward_extensions.h"
#include "meta/daily_rewards/daily_reward_systems.h"
#include "meta/daily_rewards/daily_reward_view_models.h"
#include "support/game/game_test.h"
#include "support/game/side_tree.h"
#include "support/host/outbox_reader.h"

namespace {

using DailyRewardExtensions::State;

// In seconds, the unit that SkipVirtualTime takes.
constexpr double kDay = 86400;

// Day pools of gold in tens, and chests of diamonds; a chest every two days.
class DailyRewardTest : public GameTest {
 protected:
  // The amounts tell which pool paid: 10 or 20 gold for the first day, 30 for the second, 5 or 7
  // diamonds for a chest. The two blank entries on the first day must never be drawn.
  DailyRewardTest() {
    PatchConfig(R"x({"daily_reward": {"DailyRewardConfig": {"unlockLevel": 1, "chestDayInterval": 2,
      "chestRewardPool": ["#AddCurrency(\"currency\": \"diamond\", \"amount\": 5)",
                          "#AddCurrency(\"currency\": \"diamond\", \"amount\": 7)"],
      "dayRewardPool": {
        "1": ["#AddCurrency(\"currency\": \"gold\", \"amount\": 10)", "-",
              "#AddCurrency(\"currency\": \"gold\", \"amount\": 20)", ""],
        "2": ["#AddCurrency(\"currency\": \"gold\", \"amount\": 30)"]}}}})x");
  }

  void StartWithTree() {
    Start();
    tree.Add<DailyRewardSystems>(Contexts::sharedInstance());
    tree.Start();
    // The level is replaced by itself to give the systems just added a level change to react to.
    // Without the daily entity that exists after these steps, Request would have nothing to set
    // its flag on.
    metaContext().ReplacePlayerLevel(metaContext().playerLevel().currentLevel);
    RunSteps(2);
  }

  // Takes the setter of the flag to raise, so claims, chest claims and day refreshes share one
  // path. The daily entity must exist already.
  void Request(void (MetaEntity::*flag)(bool)) {
    MetaEntity* daily = metaContext().dailyRewardEntity();
    (daily->*flag)(true);
    RunSteps(2);
    // A popup left open by this request must not get in the way of the next one.
    UIManager::GetModule<UIControlModule>()->HideAllPopups();
  }
  void NextDay() { host->SkipVirtualTime(kDay); }

  // Returns a copy, so call it again after a request; a stored result would not follow the change.
  static DailyRewardComponent Daily() { return metaContext().dailyReward(); }
  static double Amount(const std::string& id) { return Meta(id).currency().amount; }

  SideTree tree;
};

TEST_F(DailyRewardTest, DaysRollOverOnRequestAndEachIsPaidOnce) {
  StartWithTree();
  ASSERT_TRUE(metaContext().hasDailyReward());
  // -1 means that no day has been claimed yet, since day indices start at 0.
  EXPECT_EQ(Daily().lastClaimedDayIndex, -1);
  const double gold = Amount("gold");

  Request(&MetaEntity::SetClaimDailyReward);
  // The draw is random, so the amount is kept and later balances are compared with it.
  const double firstDay = Amount("gold") - gold;
  EXPECT_TRUE(firstDay == 10 || firstDay == 20) << firstDay << ": the day's entry, never a blank one";
  EXPECT_EQ(DailyRewardExtensions::GetDailyRewardDayState(metaContext(), 0), State::Claimed);
  EXPECT_EQ(SentEvents("daily_reward").size(), 1u);

  Request(&MetaEntity::SetClaimDailyReward);
  Request(&MetaEntity::SetRefreshDailyRewardDay);
  EXPECT_EQ(Amount("gold") - gold, firstDay) << "today is claimed";
  EXPECT_EQ(Daily().dayIndex, 0) << "the same date";

  // Two days pass and two refreshes are asked for, yet the index moves from 0 to 1 and stays
  // there: the new day is unclaimed, and that holds back the second request.
  NextDay();
  NextDay();
  Request(&MetaEntity::SetRefreshDailyRewardDay);
  Request(&MetaEntity::SetRefreshDailyRewardDay);
  EXPECT_EQ(Daily().dayIndex, 1) << "one day a request, and only once today is claimed";
  // A refused request is cleared as well, otherwise it would take effect later by itself.
  EXPECT_FALSE(metaContext().dailyRewardEntity()->isRefreshDailyRewardDay());
  EXPECT_TRUE(DailyRewardExtensions::HasUnclaimedDailyReward(metaContext()));

  Request(&MetaEntity::SetClaimDailyReward);
  // Index 1 reads the pool named "2", so with a first day of 10 the total gain is 40.
  EXPECT_EQ(Amount("gold") - gold, firstDay + 30);
  EXPECT_EQ(SentEvents("daily_reward").size(), 2u);
}

TEST_F(DailyRewardTest, ChestsArePaidWhenTheDaysHaveEarnedThem) {
  StartWithTree();
  const double diamonds = Amount("diamond");
  Request(&MetaEntity::SetClaimDailyRewardChest);
  EXPECT_EQ(Daily().lastClaimedChestIndex, 0) << "no chest is due on the first day";
  EXPECT_FALSE(metaContext().dailyRewardEntity()->isClaimDailyRewardChest());

  // Walks the component through the days one at a time, each already claimed. Index 4 is the fifth
  // day: with a chest every two days, chests 1 and 2 are earned, and chest 3 has to wait for the
  // sixth.
  for (int day = 1; day <= 4; ++day) {
    metaContext().ReplaceDailyReward(day, day, Daily().lastClaimedDate, Daily().lastClaimedChestIndex);
  }
  EXPECT_EQ(DailyRewardExtensions::GetDailyRewardChestState(metaContext(), 2), State::Claimable);
  EXPECT_EQ(DailyRewardExtensions::GetDailyRewardChestState(metaContext(), 3), State::NonClaimable);
  Request(&MetaEntity::SetClaimDailyRewardChest);
  EXPECT_EQ(Daily().lastClaimedChestIndex, 2);
  const double granted = Amount("diamond") - diamonds;
  // One request pays both waiting chests, 5 or 7 diamonds each, so the sum is 10, 12 or 14.
  EXPECT_TRUE(granted >= 10 && granted <= 14) << granted;

  const std::vector<Json> opened = SentEvents("box_open");
  // Each chest reports its own opening, in order, even though a single request claimed both.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_THAT(DumpJson(opened[0]), testing::HasSubstr("chest_1"));
  EXPECT_THAT(DumpJson(opened[1]), testing::HasSubstr("chest_2"));
  Request(&MetaEntity::SetClaimDailyRewardChest);
  EXPECT_EQ(Amount("diamond") - diamonds, granted);
}

TEST_F(DailyRewardTest, ThePanelShowsTheWeekTheChestsAndTheTimeLeft) {
  WriteAsset("DayCell.json", R"({"DailyRewardViewModel": {"initializationMode": "None"}, "Label": {},
      "UITextBinder": {"bindProperties": ["DayInWeek"], "format": "Day {0}"},
      "children": [{"name": "Tick"}],
      "UIStateBinder": {"stateBindingProperty": "CurrentState", "states": [{"stateId": "Claimed", "objects": ["Tick"]}]}})");
  WriteAsset("ChestCell.json", R"({"DailyRewardChestViewModel": {"initializationMode": "None"}, "Label": {},
      "UITextBinder": {"bindProperties": ["Day"], "format": "{0}"}})");
  Start();
  // Spawned twice from the same text: before the daily systems run, when Locked must show, and
  // after them, when it must not.
  const auto panelJson = R"({"DailyRewardsViewModel": {}, "children": [
      {"name": "Locked"},
      {"name": "Day", "Label": {}, "UITextBinder": {"bindProperties": ["CurrentDay"], "format": "Day {0}"}},
      {"name": "Left", "Label": {}, "UITextBinder": {"bindProperties": ["RemainingTime"], "format": "{0}"}},
      {"name": "Week", "ListController": {"templates": ["DayCell", "DayCell"]},
       "UIListBinder": {"listBindingProperty": "Rewards", "listController": "."}},
      {"name": "Chests", "ListController": {"templates": ["ChestCell"]},
       "UIListBinder": {"listBindingProperty": "Chests", "listController": "."}}],
      "UIStateBinder": {"stateBindingProperty": "IsUnlocked", "states": [{"stateId": false, "objects": ["Locked"]}]}})";
  SceneObject& locked = Spawn(panelJson);
  RunFrames();
  EXPECT_TRUE(locked.Find("Locked")->IsActive());
  // Switches the first panel off before the second one takes its place.
  locked.SetActive(false);

  tree.Add<DailyRewardSystems>(Contexts::sharedInstance());
  tree.Start();
  metaContext().ReplacePlayerLevel(metaContext().playerLevel().currentLevel);
  RunSteps(2);
  SceneObject& panel = Spawn(panelJson);
  RunFrames(2);
  const auto model = panel.GetComponent<DailyRewardsViewModel>();
  EXPECT_FALSE(panel.Find("Locked")->IsActive());
  EXPECT_EQ(panel.Find("Day")->GetComponent<Label>()->text, "Day 1");
  // A few moments of the twelve hours to midnight have already run, hence not a full 12h.
  EXPECT_EQ(panel.Find("Left")->GetComponent<Label>()->text, "11h 59m") << "the clock starts at noon";
  SceneObject& week = *panel.Find("Week");
  ASSERT_EQ(week.Children().size(), 7u);
  EXPECT_EQ(week.Children()[6]->GetComponent<Label>()->text, "Day 7");
  // The panel offers five chests; at one every two days the fifth falls on day 10. Day 1 out of 10
  // gives the progression of 0.1.
  EXPECT_EQ(model->Chests(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(panel.Find("Chests")->Children()[4]->GetComponent<Label>()->text, "10");
  EXPECT_FLOAT_EQ(model->ChestProgression(), 0.1f);

  const auto firstDay = week.Children()[0]->GetComponent<DailyRewardViewModel>();
  ASSERT_EQ(firstDay->Rewards().size(), 1u);
  // Read before the claim. The first day may pay 10 or 20, so a cell that made its own draw could
  // show a different amount from the one granted.
  const double previewed = firstDay->Rewards()[0].second->amount;
  const double gold = Amount("gold");
  model->ClaimDayRewards();
  RunSteps(3);
  EXPECT_EQ(Amount("gold") - gold, previewed) << "the cell shows what the claim grants";
  EXPECT_TRUE(week.Children()[0]->Find("Tick")->IsActive());
  EXPECT_FALSE(week.Children()[1]->Find("Tick")->IsActive());

  // Index 7 is the eighth day, which opens the second week: the first cell moves on to index 7 and
  // is labelled Day 1 again.
  for (int day = 1; day <= 7; ++day) metaContext().ReplaceDailyReward(day, day, Time::UtcNow(), 0);
  RunSteps(2);
  EXPECT_EQ(panel.Find("Day")->GetComponent<Label>()->text, "Day 8");
  EXPECT_EQ(week.Children()[0]->GetComponent<Label>()->text, "Day 1") << "the second week begins";
  // Both indices were set to 7, so the day now in the first cell counts as claimed.
  EXPECT_EQ(week.Children()[0]->GetComponent<DailyRewardViewModel>()->CurrentState(), State::Claimed);
}

}  // namespace
