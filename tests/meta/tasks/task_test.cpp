/*
 * Takes task sets through their life in a running game: progress, chain goals, scripted amounts,
 * expiry and the screen. The fixture registers the script functions and patches in the
 * configuration, then StartWithTree starts the game, adds the task systems and writes the player's
 * level once. Tests change currencies, level, clock or request components and then run steps
 * before they look at the result. The virtual clock starts about twelve hours before the daily
 * set's midnight, so the time skips are reckoned from noon UTC.
 */
#include <fmt/format.h>

#include "ecs/config.h"
#include "ecs/meta.h"
#include "ecs/quest.h"
#include "ecs/records/rewards.h"
#include "framework/script/function_data.h"
#include "framework/script/zarn_script.h"
#include "host/random.h"
#include "host/scene/scene_object.h"
#include "host/widgets/label.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "meta/tasks/task_extensions.h"
#include "meta/tasks/task_functions.h"
#include "meta/tasks/task_systems.h"
#include "meta/tasks/task_view_models.h"
#include "support/game/game_test.h"
#include "support/game/side_tree.h"

namespace {

using DailyRewardExtensions::State;

constexpr double kHour = 3600;

// Previews gold drawn with the run's seed, when it has one.
struct SeededGoldFunction : AbstractZarnScriptFunction {
  // The draw is added to the gold already in the return data, and the value handed back stays
  // empty. The data is read at once, so it must not be null.
  Value Execute(FunctionData* data) override {
    // Must stay a named local: the scope lasts until the function returns and so covers the draw
    // below. An unnamed temporary would end before it.
    const Random::SeedScope seeded(data->seed);
    data->GetReturnData<RewardAmounts>(RewardKeys::kCurrencies)["gold"] += Random::Range(1, 1000000);
    return {};
  }
};

// A set of five tasks renewed every midnight with two chests, a set with no chests that never ends, and
// one for later.
class TaskTest : public GameTest {
 protected:
  TaskTest() {
    // The scripts in the configuration below call these functions by the names given here, so a
    // rename has to be made in both places.
    ZarnScript::AddFunction<EarnCurrencyTaskZSF>("EarnCurrencyTask");
    ZarnScript::AddFunction<SpendCurrencyTaskZSF>("SpendCurrencyTask");
    ZarnScript::AddFunction<LevelUpTaskZSF>("LevelUpTask");
    ZarnScript::AddFunction<ReachLevelTaskZSF>("ReachLevelTask");
    ZarnScript::AddFunction<OpenGameTaskZSF>("OpenGameTask");
    ZarnScript::AddFunction<LoginTaskZSF>("LoginTask");
    ZarnScript::AddFunction<TaskChainAddZSF>("TaskChainAdd");
    ZarnScript::AddFunction<TaskChainMulZSF>("TaskChainMul");
    ZarnScript::AddFunction<GetTaskChestAmountZarnScriptFunction>("TaskChestAmount");
    ZarnScript::AddFunction<SeededGoldFunction>("SeededGold");
    // Among the tasks only earn_gold has a reward and only reach is a chain, while level_up is
    // shared by all three sets. Level 99 is above any level the tests set, which keeps the last
    // set closed.
    PatchConfig(R"x({
      "earn_gold": {"TaskConfig": {"description": "Earn {amount} gold {unknown}",
        "script": "#EarnCurrencyTask(\"currency\": \"gold\", \"amount\": 1500)",
        "rewardScript": "#AddCurrency(\"currency\": \"diamond\", \"amount\": 5)"}},
      "spend_gold": {"TaskConfig": {"description": "Spend {amount} gold",
        "script": "#SpendCurrencyTask(\"currency\": \"gold\", \"amount\": 100)"}},
      "level_up": {"TaskConfig": {"description": "Level up",
        "script": "#LevelUpTask(\"amount\": 2)"}},
      "reach": {"TaskConfig": {"description": "Reach level {level}", "isChain": true,
        "script": "#ReachLevelTask(\"level\": #TaskChainAdd(\"baseValue\": 3, \"increase\": 2))"}},
      "login": {"TaskConfig": {"description": "Log in on {amount} days", "script": "#LoginTask(\"amount\": 3)"}},
      "daily_tasks": {"TasksConfig": {"tasks": ["earn_gold", "spend_gold", "level_up", "reach", "login"],
        "unlockLevel": 1, "expireCron": "0 0 * * *", "rewards": [
          {"requiredPoint": 10, "rewardScript":
            "#AddCurrency(\"currency\": \"gold\", \"amount\": #TaskChestAmount(\"modifier\": 2, \"baseValue\": 100))"},
          {"requiredPoint": 20, "rewardScript": "#SeededGold()"}]}},
      "forever": {"TasksConfig": {"tasks": ["level_up"], "unlockLevel": 1, "expireCron": ""}},
      "later": {"TasksConfig": {"tasks": ["level_up"], "unlockLevel": 99, "expireCron": ""}}})x");
  }

  void StartWithTree() {
    Start();
    tree.Add<TaskSystems>(Contexts::sharedInstance());
    tree.Start();
    // Writing the level back unchanged still counts as a replacement, so the systems just started
    // have one to react to.
    SetLevel(Level());
  }

  static int Level() { return metaContext().playerLevel().currentLevel; }
  void SetLevel(int level) {
    metaContext().ReplacePlayerLevel(level);
    RunSteps(2);
  }
  // Gives nothing when there is no such set, which is how the tests see that one is closed.
  static MetaEntityPtr Set(const std::string& id) {
    return ContextsExtensions::GetEntityWithUniqueId(metaContext(), id);
  }
  // The set's task of that configuration.
  static QuestEntity& Task(const std::string& setId, const std::string& taskId) {
    // Looked up afresh on each call, because an expired set comes back with new tasks and a
    // reference kept from before would belong to the old one.
    for (QuestEntity& task : ContextsExtensions::GetEntitiesWithTaskSetTask(Contexts::sharedInstance().quest, setId)) {
      if (task.configId().id == taskId) return task;
    }
    // Ends the test with the name of the missing task, where a null result would have to be
    // checked by each caller.
    throw std::out_of_range("No task " + taskId + " in " + setId);
  }
  static double Current(const std::string& taskId) { return Task("daily_tasks", taskId).task().current; }

  SideTree tree;
};

TEST_F(TaskTest, TasksCountUpToReadyAndNoFurther) {
  StartWithTree();
  ASSERT_TRUE(Set("daily_tasks"));
  EXPECT_TRUE(Set("daily_tasks")->hasTaskProgression());
  // The progression holds the points that open chests, so a set without chests has none.
  EXPECT_FALSE(Set("forever")->hasTaskProgression());
  EXPECT_FALSE(Set("later"));
  EXPECT_EQ(ContextsExtensions::GetEntitiesWithTaskSetTask(Contexts::sharedInstance().quest, "daily_tasks").size(), 5u);
  // The day on which the task is made already counts as one.
  EXPECT_EQ(Current("login"), 1);
  // At chain index 0 the goal is the base value, 3, and progress is cut off there.
  EXPECT_EQ(Current("reach"), std::min(Level(), 3));
  EXPECT_FALSE(TaskExtensions::HasReadyTask(*Set("daily_tasks")));

  MetaContext& meta = metaContext();
  // Two grants in separate steps make 400 + 400 = 800. Counting the first again with the second
  // would give more.
  CurrencyExtensions::AddCurrency(meta, "gold", 400);
  RunSteps(2);
  CurrencyExtensions::AddCurrency(meta, "gold", 400);
  RunSteps(2);
  EXPECT_EQ(Current("earn_gold"), 800) << "each grant counts once";
  // 800 + 5000 would be 5800, so the goal of 1500 has to cut it off. The 30 gold spent in the same
  // step must not lower it.
  CurrencyExtensions::AddCurrency(meta, "gold", 5000);
  CurrencyExtensions::SpendCurrency(meta, "diamond", 1);
  CurrencyExtensions::SpendCurrency(meta, "gold", 30);
  RunSteps(2);
  EXPECT_EQ(Current("earn_gold"), 1500);
  EXPECT_EQ(Current("spend_gold"), 30) << "diamonds are not gold";
  EXPECT_TRUE(TaskExtensions::IsReady(Task("daily_tasks", "earn_gold")));
  EXPECT_TRUE(TaskExtensions::HasReadyTask(*Set("daily_tasks")));

  // Read first, because starting has already written the level and may have counted. The goal is
  // 2, so one more can show only if this is at most 1.
  const double levelUps = Current("level_up");
  meta.ReplacePlayerLevel(Level());
  meta.ReplacePlayerLevel(Level());
  RunSteps(2);
  EXPECT_EQ(Current("level_up"), levelUps + 1) << "two changes in one step count once";
  SetLevel(5);
  EXPECT_EQ(Current("reach"), 3) << "at its goal";
  EXPECT_FALSE(Set("later")) << "below its level";

  Task("daily_tasks", "login").SetUpdateLoginTaskTracker(true);
  RunSteps(2);
  EXPECT_EQ(Current("login"), 1) << "the same day";
  // Noon plus three hours is 15:00 on the same day.
  host->SkipVirtualTime(3 * kHour);
  Task("daily_tasks", "login").SetUpdateLoginTaskTracker(true);
  RunSteps(2);
  EXPECT_EQ(Current("login"), 1) << "still before midnight";
  // Now 33 hours past noon, 21:00 on the next day, hence a second day. The set's midnight has
  // passed as well, but after only two steps the old task is still there; the expiry test runs for
  // over a second before it expects a new set.
  host->SkipVirtualTime(30 * kHour);
  Task("daily_tasks", "login").SetUpdateLoginTaskTracker(true);
  RunSteps(2);
  EXPECT_EQ(Current("login"), 2);
  // The flag is a request, cleared once it has been dealt with, so each check above has to set it
  // again.
  EXPECT_FALSE(Task("daily_tasks", "login").isUpdateLoginTaskTracker());
}

TEST_F(TaskTest, ChainGoalsFollowTheirIndexAndDescriptionsShowTheGoals) {
  StartWithTree();
  // Index 2 gives the goal 3 + 2 × 2 = 7. The task is made outside a set and so carries no link to
  // one.
  const QuestEntityPtr third = TaskSetExtensions::CreateTask("reach", "", 2);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->task().goal, 7);
  EXPECT_EQ(third->chainedTask().currentIndex, 2);
  EXPECT_FALSE(third->hasTaskSetTask());
  EXPECT_EQ(TaskExtensions::GetTaskDescription(*third), "Reach level 7");
  EXPECT_EQ(TaskExtensions::GetTaskDescription(Task("daily_tasks", "reach")), "Reach level 3");
  // Large amounts are shortened, 1500 to 1.5k, and a placeholder without a matching value stays as
  // written.
  EXPECT_EQ(TaskExtensions::GetTaskDescription(Task("daily_tasks", "earn_gold")), "Earn 1.5k gold {unknown}");

  struct Case {
    const char* script;
    // When empty, the script runs without a chain_index argument, and the base value must come out
    // unchanged.
    std::optional<int> chainIndex;
    double value;
  };
  // Add gives 100 + 2 × 50 = 200 and Mul gives 100 × 2² = 400. The case of index 0 tells a power
  // from a plain product, which would give 0 instead of 100.
  for (const auto& [script, chainIndex, value] :
       {Case{R"(#TaskChainAdd("baseValue": 100, "increase": 50))", 2, 200},
        {R"(#TaskChainMul("baseValue": 100, "increase": 2))", 2, 400},
        {R"(#TaskChainMul("baseValue": 100, "increase": 2))", 0, 100},
        {R"(#TaskChainAdd("baseValue": 100, "increase": 50))", std::nullopt, 100}}) {
    FunctionData data;
    if (chainIndex) data.args["chain_index"] = *chainIndex;
    EXPECT_EQ(ZarnScript::ParseFunction(script)->Execute(&data).Get<double>(), value) << script;
    // The key holds the computed result, not the number in the script: 200 in the first case,
    // though baseValue is given as 100.
    EXPECT_EQ(data.returnData.at("baseValue").Get<double>(), value);
  }
  EXPECT_FALSE(
      ZarnScript::ParseFunction(R"(#TaskChainAdd("baseValue": 1, "increase": 1))")->Execute(nullptr).HasValue());

  const int quests = Contexts::sharedInstance().quest.count();
  FunctionData preview;
  // In a sandbox the function returns nothing but still leaves its amount in the return data, so a
  // goal can be shown without making a quest entity.
  preview.isSandbox = true;
  EXPECT_FALSE(ZarnScript::ParseFunction(R"(#LoginTask("amount": 4))")->Execute(&preview).HasValue());
  EXPECT_EQ(preview.returnData.at("amount").Get<double>(), 4);
  EXPECT_EQ(Contexts::sharedInstance().quest.count(), quests) << "a preview makes no task";

  const auto chestAmount = ZarnScript::ParseFunction(R"(#TaskChestAmount("modifier": 2, "baseValue": 100))");
  FunctionData chest;
  // Tells the function which set the chest belongs to.
  chest.source = "daily_tasks";
  // The set unlocks at level 1, so level 3 is two above it and gives 100 × 2² = 400, while level 1
  // leaves the 100 as it is.
  for (const auto& [level, amount] : {std::pair(3, 400.0), {1, 100.0}}) {
    SetLevel(level);
    EXPECT_EQ(chestAmount->Execute(&chest).Get<double>(), amount) << level;
  }
}

TEST_F(TaskTest, SetsExpireOnScheduleAndComeBackFresh) {
  StartWithTree();
  // Held as a ref because it is tested after the set is gone: it turns false when its entity is
  // destroyed.
  const MetaEntityRef first = Set("daily_tasks");
  EXPECT_EQ(first->taskSet().expireTime, DateTime::Utc(2025, 3, 11));
  EXPECT_FALSE(Set("forever")->taskSet().expireTime);
  const QuestEntityRef forever = Task("forever", "level_up");

  // A set looked at before its expiry keeps it, unless the schedule now comes more than a minute sooner.
  const DateTime next = *first->taskSet().expireTime;
  // With the schedule at midnight, a stored time one day later is pulled back. Thirty seconds
  // later is within the minute and stays, and so does an hour earlier, since the schedule is then
  // not the sooner one.
  for (const auto& [stored, kept] : {std::pair(next + TimeSpan::FromDays(1), next),
                                     {next + TimeSpan::FromSeconds(30), next + TimeSpan::FromSeconds(30)},
                                     {next - TimeSpan::FromHours(1), next - TimeSpan::FromHours(1)}}) {
    first->taskSet().expireTime = stored;
    first->SetRefreshTaskSet(true);
    RunSteps(2);
    ASSERT_TRUE(first) << "not rebuilt before it expires";
    EXPECT_EQ(first->taskSet().expireTime, kept);
    EXPECT_FALSE(first->isRefreshTaskSet());
  }
  // The last case left 23:00 behind; what follows counts on midnight.
  first->taskSet().expireTime = next;

  // Puts 600 gold and 15 points on the old set, so that the zeros checked at the end can come only
  // from a new one. The points pass the first chest's 10 but not the second's 20.
  CurrencyExtensions::AddCurrency(metaContext(), "gold", 600);
  TaskSetExtensions::AddTaskSetPoint(metaContext(), "daily_tasks", 15);
  EXPECT_TRUE(TaskSetExtensions::HasUnclaimedTaskSetChest(*first));
  first->AddClaimTaskSetReward(0);
  Task("daily_tasks", "earn_gold").AddCompleteTask({0.5f, 0.5f});
  RunSteps(2);
  EXPECT_TRUE(first->hasClaimTaskSetReward()) << "claiming is not settled, so the request waits";
  EXPECT_FALSE(Task("daily_tasks", "earn_gold").isTaskCompleted());

  host->SkipVirtualTime(12 * kHour);
  // Moving the clock is not enough: the game has to run for a moment to notice the expiry and
  // build the next set.
  RunSeconds(1.2);
  EXPECT_FALSE(first) << "expired";
  const MetaEntityPtr second = Set("daily_tasks");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->taskSet().expireTime, DateTime::Utc(2025, 3, 12));
  EXPECT_EQ(second->taskProgression().currentPoint, 0);
  EXPECT_EQ(Current("earn_gold"), 0);
  EXPECT_EQ(ContextsExtensions::GetEntitiesWithTaskSetTask(Contexts::sharedInstance().quest, "daily_tasks").size(), 5u);
  EXPECT_TRUE(forever) << "a set without a schedule keeps its tasks";
}

TEST_F(TaskTest, TheScreenShowsTheSetItsTasksAndItsChests) {
  // The rows do not initialize themselves, because the list gives each one its task.
  WriteAsset("TaskRow.json", R"({"TaskViewModel": {"initializationMode": "None"}, "Label": {},
      "UITextBinder": {"bindProperties": ["Description", "CurrentAmountFormatted", "GoalAmountFormatted"],
                       "format": "{0} {1}/{2}"}})");
  // Open is shown in the state Claimable, which lets the test read a chest's state from the scene.
  WriteAsset("ChestCell.json", R"({"TaskChestViewModel": {"initializationMode": "None"}, "Label": {},
      "UITextBinder": {"bindProperties": ["RequiredPoint"], "format": "{0}"}, "children": [{"name": "Open"}],
      "UIStateBinder": {"stateBindingProperty": "CurrentState", "states": [{"stateId": "Claimable", "objects": ["Open"]}]}})");
  StartWithTree();
  SceneObject& panel = Spawn(R"({"TaskSetViewModel": {"id": "daily_tasks"}, "children": [
      {"name": "Left", "Label": {}, "UITextBinder": {"bindProperties": ["RemainingTime"], "format": "{0}"}},
      {"name": "Points", "Label": {}, "UITextBinder": {"bindProperties": ["CurrentPoint", "MaxPoint"], "format": "{0}/{1}"}},
      {"name": "Badge"},
      {"name": "Tasks", "ListController": {"templates": ["TaskRow"]},
       "UIListBinder": {"listBindingProperty": "Tasks", "listController": "."}},
      {"name": "Chests", "ListController": {"templates": ["ChestCell"]},
       "UIListBinder": {"listBindingProperty": "Rewards", "listController": "."}}],
      "UIStateBinder": {"stateBindingProperty": "HasReadyTask", "states": [{"stateId": true, "objects": ["Badge"]}]}})");
  RunFrames(2);
  const auto text = [&](const std::string& path) { return panel.Find(path)->GetComponent<Label>()->text; };
  // Starting up has used a little of the twelve hours, and the rest is rounded down to the minute.
  EXPECT_EQ(text("Left"), "11h 59m");
  // The maximum is what the last chest requires.
  EXPECT_EQ(text("Points"), "0/20");
  EXPECT_FALSE(panel.Find("Badge")->IsActive());
  SceneObject& rows = *panel.Find("Tasks");
  ASSERT_EQ(rows.Children().size(), 5u);
  // Rows keep the order of the set's configuration: earn_gold first, then spend_gold, which has no
  // reward script.
  EXPECT_EQ(rows.Children()[0]->GetComponent<Label>()->text, "Earn 1.5k gold {unknown} 0/1.5k");
  EXPECT_EQ(rows.Children()[0]->GetComponent<TaskViewModel>()->Rewards().size(), 1u);
  EXPECT_TRUE(rows.Children()[1]->GetComponent<TaskViewModel>()->Rewards().empty()) << "a task without rewards";

  CurrencyExtensions::AddCurrency(metaContext(), "gold", 2000);
  RunSteps(3);
  EXPECT_EQ(rows.Children()[0]->GetComponent<Label>()->text, "Earn 1.5k gold {unknown} 1.5k/1.5k");
  EXPECT_EQ(rows.Children()[0]->GetComponent<TaskViewModel>()->CurrentStatus(), TaskViewModel::Status::Ready);
  EXPECT_TRUE(panel.Find("Badge")->IsActive());
  // Pressed twice before any step runs, so the second press meets the request left by the first
  // and must do no harm.
  rows.Children()[0]->GetComponent<TaskViewModel>()->CompleteTask();
  rows.Children()[0]->GetComponent<TaskViewModel>()->CompleteTask();
  EXPECT_TRUE(Task("daily_tasks", "earn_gold").hasCompleteTask());

  SceneObject& chests = *panel.Find("Chests");
  ASSERT_EQ(chests.Children().size(), 2u);
  EXPECT_EQ(chests.Children()[1]->GetComponent<Label>()->text, "20");
  const auto firstChest = chests.Children()[0]->GetComponent<TaskChestViewModel>();
  EXPECT_EQ(firstChest->Rewards().at(0).second->amount, 100) << "the chest amount at the unlock level";
  firstChest->Claim();
  EXPECT_FALSE(Set("daily_tasks")->hasClaimTaskSetReward()) << "not yet claimable";

  // Twelve points open the chest at 10 and leave the one at 20 shut.
  TaskSetExtensions::AddTaskSetPoint(metaContext(), "daily_tasks", 12);
  RunSteps(2);
  EXPECT_EQ(text("Points"), "12/20");
  EXPECT_TRUE(chests.Children()[0]->Find("Open")->IsActive());
  EXPECT_FALSE(chests.Children()[1]->Find("Open")->IsActive());
  firstChest->Claim();
  EXPECT_EQ(Set("daily_tasks")->claimTaskSetReward().rewardIndex, 0);

  const auto secondChest = chests.Children()[1]->GetComponent<TaskChestViewModel>();
  SceneObject& again = Spawn(R"({"TaskChestViewModel": {"initializationMode": "None"}})");
  // A second view of the same chest previews its reward on its own. With draws from a range of a
  // million, equal amounts mean that both used the same seed.
  again.GetComponent<TaskChestViewModel>()->Initialize(TaskSetViewModel::ChestKey("daily_tasks", 1));
  EXPECT_EQ(again.GetComponent<TaskChestViewModel>()->Rewards().at(0).second->amount,
            secondChest->Rewards().at(0).second->amount)
      << "one draw for the chest until the set expires";

  // This passes midnight, and a rebuilt set has no points, so a text still at 12/20 shows that the
  // panel has not followed it.
  host->SkipVirtualTime(12 * kHour);
  RunSeconds(1.5);
  EXPECT_EQ(text("Points"), "12/20") << "the rebuilt set waits until the screen is shown again";
}

}  // namespace
