/*
 * Presents tasks, task sets and their chests to the interface, and turns the player's clicks into
 * request components on the entities. Initialize reads the present state first and then registers
 * listeners; their callbacks recompute the affected properties, and Destroy takes the listeners
 * away again. A set hands its chests on as pairs of set id and index, from which the chest view
 * model finds its configuration and entity. Rewards shown here come from running the reward
 * functions in sandbox mode.
 */
#include "meta/tasks/task_view_models.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/services/time/time_service.h"
#include "framework/ui/ui_manager.h"
#include "framework/utils/number_extensions.h"
#include "framework/utils/time_helper.h"
#include "host/draw/camera.h"
#include "host/input/input.h"
#include "meta/rewards/reward_extensions.h"
#include "meta/tasks/task_extensions.h"

namespace {

using DailyRewardExtensions::State;

DateTime Now() { return GameServices::Time().UtcNow(); }

// An absent chest list reads as empty.
const std::vector<TaskSetRewardData>& ChestsOf(const std::string& setId) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<TaskSetRewardData> kNone;
  const ConfigEntityPtr config = ConfigManager::GetConfig(setId);
  if (!config || !config->hasTasksConfig() || !config->tasksConfig().rewards) return kNone;
  return *config->tasksConfig().rewards;
}

TaskViewModel::RewardRows Preview(const ScriptFunctions& calls, FunctionData& data) {
  // The sandbox flag must be set before the calls run. The caller fills in the source, and a seed
  // where the draw must be repeatable; the rewards are then read back from the same data.
  data.isSandbox = true;
  for (const ScriptFunction& call : calls) call->Execute(&data);
  return RewardHelper::GetRewardData(&data)->allRewards;
}

// 32-bit FNV-1a: the same text gives the same seed on every device and in every run.
int StableHash(const std::string& text) {
  uint32_t hash = 2166136261u;
  // Bytes are read as unsigned so that those above 127 do not turn negative and change the hash.
  // The multiplication wraps at 32 bits by design.
  for (const unsigned char byte : text) hash = (hash ^ byte) * 16777619u;
  // The result may be negative: an empty text gives -2128831035.
  return static_cast<int>(hash);
}

// In 100-nanosecond intervals since the start of 1601.
int64_t FileTime(DateTime utc) { return utc.Ticks() - DateTime::Utc(1601, 1, 1).Ticks(); }

}  // namespace

// The property names are the strings used when a change is announced, so a rename has to be made
// in both places.
void TaskViewModel::Describe(Description<TaskViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("CurrentStatus", &TaskViewModel::CurrentStatus);
  d.Property("Description", &TaskViewModel::DescriptionText);
  d.Property("ProgressionNormalized", &TaskViewModel::ProgressionNormalized);
  d.Property("CurrentAmount", &TaskViewModel::CurrentAmount);
  d.Property("GoalAmount", &TaskViewModel::GoalAmount);
  d.Property("CurrentAmountFormatted", &TaskViewModel::CurrentAmountFormatted);
  d.Property("GoalAmountFormatted", &TaskViewModel::GoalAmountFormatted);
  d.Property("Rewards", &TaskViewModel::Rewards);
  d.Handler("CompleteTask", &TaskViewModel::CompleteTask);
}

void TaskViewModel::Initialize(const Value& arg) {
  const QuestEntityRef* task = arg.As<QuestEntityRef>();
  // Without a live task the entity reference stays empty, which Destroy and CompleteTask check
  // for.
  if (!task || !*task) return;

  questEntity = *task;
  Announce("Description", description, TaskExtensions::GetTaskDescription(*questEntity));
  UpdateProgression();
  UpdateRewards();
  questEntity->AddTaskListener(this);
  questEntity->AddTaskCompletedListener(this);
}

void TaskViewModel::Destroy() {
  if (!questEntity) return;
  // The listener component may already be gone from the entity, so it is checked before removal.
  if (questEntity->hasTaskListener()) questEntity->RemoveTaskListener(this);
  if (questEntity->hasTaskCompletedListener()) questEntity->RemoveTaskCompletedListener(this);
}

void TaskViewModel::CompleteTask() {
  // A request still pending on the task blocks another, so repeated clicks add just one.
  if (!questEntity || questEntity->hasCompleteTask()) return;
  const Camera& camera = UIManager::GetModule<UICameraModule>()->Camera();
  // The request carries the pointer's place at the click, converted from screen to viewport
  // coordinates.
  const Vector3 viewport = camera.ScreenToViewportPoint(Vector3(Input::PointerPosition(), 0));
  questEntity->AddCompleteTask(Vector2(viewport.x, viewport.y));
}

void TaskViewModel::OnTask(QuestEntity&, double, double) { UpdateProgression(); }

void TaskViewModel::OnTaskCompleted(QuestEntity&) { UpdateStatus(); }

void TaskViewModel::UpdateProgression() {
  const auto [current, goal] = questEntity->task();
  currentAmount = current;
  goalAmount = goal;
  // At 3 of 4 this gives 0.75.
  progressionNormalized = current / goal;
  currentAmountFormatted = NumberExtensions::FormatNumber(current, false);
  goalAmountFormatted = NumberExtensions::FormatNumber(goal, false);
  for (const char* name :
       {"ProgressionNormalized", "CurrentAmount", "GoalAmount", "CurrentAmountFormatted", "GoalAmountFormatted"}) {
    OnPropertyChanged(name);
  }
  // The status compares the amounts stored above, so it comes last.
  UpdateStatus();
}

void TaskViewModel::UpdateStatus() {
  Status status = Status::Active;
  // Completion is tested first, because a completed task usually has its goal reached as well and
  // would otherwise show as ready.
  if (questEntity->isTaskCompleted()) {
    status = Status::Completed;
  } else if (currentAmount >= goalAmount) {
    status = Status::Ready;
  }
  Announce("CurrentStatus", currentStatus, status);
}

void TaskViewModel::UpdateRewards() {
  const ConfigEntityPtr config = ConfigManager::GetConfig(*questEntity);
  FunctionData data;
  // The source is the id of the task's configuration. No seed is set here, unlike for chests.
  data.source = config->uniqueId().id;
  Announce("Rewards", rewards, Preview(config->taskConfig().rewardFunctions, data));
}

void TaskSetViewModel::Describe(Description<TaskSetViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("id", &TaskSetViewModel::id);
  d.Property("RemainingTime", &TaskSetViewModel::RemainingTime);
  d.Property("CurrentPoint", &TaskSetViewModel::CurrentPoint);
  d.Property("MaxPoint", &TaskSetViewModel::MaxPoint);
  d.Property("Rewards", &TaskSetViewModel::Rewards);
  d.Property("Tasks", &TaskSetViewModel::Tasks);
  d.Property("HasReadyTask", &TaskSetViewModel::HasReadyTask);
}

void TaskSetViewModel::Initialize(const Value& arg) {
  MetaContext& meta = Contexts::sharedInstance().meta;
  // Cleared first, so a repeated call does not keep the earlier set. An entity argument comes
  // before an id argument, and the id field is used only when the argument is neither.
  progressionEntity = {};
  if (const MetaEntityRef* entity = arg.As<MetaEntityRef>()) {
    progressionEntity = *entity;
  } else if (const std::string* setId = arg.As<std::string>()) {
    progressionEntity = ContextsExtensions::GetEntityWithUniqueId(meta, *setId);
  } else if (!id.empty()) {
    progressionEntity = ContextsExtensions::GetEntityWithUniqueId(meta, id);
  }
  if (!IsShowing()) return;

  // The updates below find chests and tasks by this id, so it is stored before them.
  currentId = progressionEntity->uniqueId().id;
  UpdateProgression();
  UpdateRewards();
  UpdateTasks();
  UpdateReadyStatus();
  UpdateRemainingTime();
  progressionEntity->AddTaskProgressionListener(this);

  // The listeners for any task need an entity to sit on, so the view model makes one of its own in
  // the quest context.
  questListener = Contexts::sharedInstance().quest.CreateEntity();
  questListener->AddAnyTaskSetTaskListener(this);
  questListener->AddAnyTaskSetTaskRemovedListener(this);
  questListener->AddAnyTaskCompletedListener(this);
  questListener->AddAnyTaskListener(this);
}

void TaskSetViewModel::Destroy() {
  Announce("Tasks", tasks, std::vector<QuestEntityRef>());
  Announce("Rewards", rewards, std::vector<ChestKey>());
  if (IsShowing() && progressionEntity->hasTaskProgressionListener()) {
    progressionEntity->RemoveTaskProgressionListener(this);
  }
  // Destroying the helper entity takes its four listeners with it.
  if (questListener) questListener->Destroy();
  questListener = {};
}

void TaskSetViewModel::OnTaskProgression(MetaEntity&, int, const SharedList<int>&) {
  UpdateProgression();
  UpdateReadyStatus();
}

// Tasks of other sets also arrive here; UpdateTasks picks out those of the current set by id.
void TaskSetViewModel::OnAnyTaskSetTask(QuestEntity&, const std::string&) { UpdateTasks(); }

void TaskSetViewModel::OnAnyTaskSetTaskRemoved(QuestEntity&) { UpdateTasks(); }

void TaskSetViewModel::OnAnyTaskCompleted(QuestEntity&) {
  // Completion moves a task to the end of the list, so the order is built again.
  UpdateTasks();
  UpdateReadyStatus();
}

void TaskSetViewModel::OnAnyTask(QuestEntity&, double, double) { UpdateReadyStatus(); }

void TaskSetViewModel::OnFrame() {
  if (!IsShowing() || !progressionEntity->taskSet().expireTime) return;
  const DateTime now = Now();
  // Refreshes when the second on the clock changes: 12:00:05.9 after 12:00:05.2 is skipped,
  // 12:00:06.0 is not. Sets without an expiry have nothing to count down.
  if (now.Second() == lastDate.Second()) return;
  lastDate = now;
  UpdateRemainingTime();
}

void TaskSetViewModel::UpdateProgression() {
  if (!IsShowing() || !progressionEntity->hasTaskProgression()) return;
  Announce("CurrentPoint", currentPoint, progressionEntity->taskProgression().currentPoint);
  // The maximum is the highest requirement, whatever the order of the chests: 20, 60 and 40 give
  // 60, and no chests give 0.
  int most = 0;
  for (const TaskSetRewardData& chest : ChestsOf(currentId)) most = std::max(most, chest.requiredPoint);
  Announce("MaxPoint", maxPoint, most);
}

void TaskSetViewModel::UpdateRewards() {
  rewards.clear();
  const size_t count = ChestsOf(currentId).size();
  // The index is the chest's position in the configuration, and it is also what a claim records.
  for (size_t index = 0; index < count; ++index) rewards.emplace_back(currentId, static_cast<int>(index));
  OnPropertyChanged("Rewards");
}

// Ready tasks first and completed ones last; otherwise in the order of the index.
void TaskSetViewModel::UpdateTasks() {
  tasks.clear();
  for (QuestEntity& task :
       ContextsExtensions::GetEntitiesWithTaskSetTask(Contexts::sharedInstance().quest, currentId)) {
    tasks.emplace_back(task);
  }
  // The sort is stable, so equal tasks keep their order. An active A, a completed B and a ready C
  // become C, A, B.
  std::ranges::stable_sort(tasks, [](const QuestEntityRef& a, const QuestEntityRef& b) {
    const bool aReady = TaskExtensions::IsReady(*a), bReady = TaskExtensions::IsReady(*b);
    if (aReady != bReady) return aReady;
    return !a->isTaskCompleted() && b->isTaskCompleted();
  });
  OnPropertyChanged("Tasks");
}

void TaskSetViewModel::UpdateReadyStatus() {
  if (!IsShowing()) return;
  Announce("HasReadyTask", hasReadyTask, TaskExtensions::HasReadyTask(*progressionEntity));
}

void TaskSetViewModel::UpdateRemainingTime() {
  if (!IsShowing() || !progressionEntity->hasTaskSet() || !progressionEntity->taskSet().expireTime) {
    // An empty text stands for a set that does not expire.
    Announce("RemainingTime", remainingTime, "");
    return;
  }
  const double seconds = (*progressionEntity->taskSet().expireTime - Now()).TotalSeconds();
  const std::string text = TimeHelper::FormatTimeChars(seconds, true, 2);
  // Announced only when the visible text differs, since the seconds can pass without changing it.
  if (text != remainingTime) Announce("RemainingTime", remainingTime, text);
}

void TaskChestViewModel::Describe(Description<TaskChestViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("RequiredPoint", &TaskChestViewModel::RequiredPoint);
  d.Property("CurrentState", &TaskChestViewModel::CurrentState);
  d.Property("Rewards", &TaskChestViewModel::Rewards);
  d.Handler("Claim", &TaskChestViewModel::Claim);
}

void TaskChestViewModel::Initialize(const Value& arg) {
  data = arg.Get<TaskSetViewModel::ChestKey>();
  const auto& [setId, index] = data;
  // An index outside the configured list throws, so the key must come from the current
  // configuration of the set.
  const TaskSetRewardData& chest = ChestsOf(setId).at(static_cast<size_t>(index));
  // Set before UpdateStatus, which compares the points with it.
  Announce("RequiredPoint", requiredPoint, chest.requiredPoint);

  taskSet = ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, setId);
  UpdateStatus();
  if (taskSet) taskSet->AddTaskProgressionListener(this);

  // The same chest previews the same draw until the set expires.
  FunctionData preview;
  preview.source = setId;
  if (taskSet && taskSet->hasTaskSet() && taskSet->taskSet().expireTime) {
    // The expiry gives a renewed set other seeds, and the index separates the chests within one
    // set. Without an expiry the seed keeps its default.
    preview.seed = StableHash(fmt::format("{}_{}", FileTime(*taskSet->taskSet().expireTime), index));
  }
  Announce("Rewards", rewards, Preview(chest.rewards, preview));
}

void TaskChestViewModel::Destroy() {
  if (taskSet && taskSet->hasTaskProgressionListener()) taskSet->RemoveTaskProgressionListener(this);
  taskSet = {};
}

void TaskChestViewModel::Claim() {
  // Only a claimable chest can be requested, and one pending claim on the set holds back claims
  // for its other chests too.
  if (currentState != State::Claimable || !taskSet || taskSet->hasClaimTaskSetReward()) return;
  taskSet->AddClaimTaskSetReward(data.second);
}

void TaskChestViewModel::OnTaskProgression(MetaEntity&, int, const SharedList<int>&) { UpdateStatus(); }

void TaskChestViewModel::UpdateStatus() {
  State state = State::NonClaimable;
  if (taskSet && taskSet->hasTaskProgression()) {
    const TaskProgressionComponent& progression = taskSet->taskProgression();
    // Claimed chests are recorded by index and tested first, since their points normally still
    // suffice. For a requirement of 40, 39 points are not claimable and 40 are.
    if (Contains(*progression.claimedRewards, data.second)) {
      state = State::Claimed;
    } else if (progression.currentPoint >= requiredPoint) {
      state = State::Claimable;
    }
  }
  Announce("CurrentState", currentState, state);
}
