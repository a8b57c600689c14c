// A task set on screen: the set with its points, chests, tasks and time left; a row for each task; and
// a cell for each chest. Rows and chests get one element of the set's lists each.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "ecs/meta.h"
#include "ecs/quest.h"
#include "framework/ui/view_model.h"
#include "meta/daily_rewards/daily_reward_extensions.h"

struct RewardData;

// Takes the QuestEntityRef of a task; anything else leaves it as it was.
class TaskViewModel : public ViewModelBase, public ITaskListener, public ITaskCompletedListener {
 public:
  enum class Status { Active = 0, Ready = 1, Completed = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(Status, Active, Ready, Completed)
  using RewardRows = std::vector<std::pair<std::string, std::shared_ptr<RewardData>>>;

  static void Describe(Description<TaskViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  // Asks once for the task to be completed, from where the pointer is.
  void CompleteTask();

  void OnTask(QuestEntity& entity, double current, double goal) override;
  void OnTaskCompleted(QuestEntity& entity) override;

  Status CurrentStatus() const { return currentStatus; }
  const std::string& DescriptionText() const { return description; }
  // Not a number, or infinite, for a goal of 0: a bar shows the first as empty and the second as full.
  double ProgressionNormalized() const { return progressionNormalized; }
  double CurrentAmount() const { return currentAmount; }
  double GoalAmount() const { return goalAmount; }
  const std::string& CurrentAmountFormatted() const { return currentAmountFormatted; }
  const std::string& GoalAmountFormatted() const { return goalAmountFormatted; }
  const RewardRows& Rewards() const { return rewards; }

 private:
  void UpdateProgression();
  void UpdateStatus();
  void UpdateRewards();

  QuestEntityRef questEntity;
  Status currentStatus = Status::Active;
  std::string description;
  double progressionNormalized = 0;
  double currentAmount = 0;
  double goalAmount = 0;
  std::string currentAmountFormatted;
  std::string goalAmountFormatted;
  RewardRows rewards;
};

// Takes the set's meta entity or its id; without either it shows the set named by `id`.
class TaskSetViewModel : public ViewModelBase,
                         public ITaskProgressionListener,
                         public IAnyTaskSetTaskListener,
                         public IAnyTaskSetTaskRemovedListener,
                         public IAnyTaskCompletedListener,
                         public IAnyTaskListener {
 public:
  // A chest: the set's id and the chest's index in its ladder.
  using ChestKey = std::pair<std::string, int>;

  static void Describe(Description<TaskSetViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void OnTaskProgression(MetaEntity& entity, int currentPoint, const SharedList<int>& claimedRewards) override;
  void OnAnyTaskSetTask(QuestEntity& entity, const std::string& setId) override;
  void OnAnyTaskSetTaskRemoved(QuestEntity& entity) override;
  void OnAnyTaskCompleted(QuestEntity& entity) override;
  void OnAnyTask(QuestEntity& entity, double current, double goal) override;

  const std::string& RemainingTime() const { return remainingTime; }
  int CurrentPoint() const { return currentPoint; }
  int MaxPoint() const { return maxPoint; }
  const std::vector<ChestKey>& Rewards() const { return rewards; }
  const std::vector<QuestEntityRef>& Tasks() const { return tasks; }
  bool HasReadyTask() const { return hasReadyTask; }

  // The set shown when the view gives no argument.
  std::string id;

 private:
  void OnFrame() override;
  // A set that has been rebuilt meanwhile is dead until the view initialises again.
  bool IsShowing() const { return progressionEntity && progressionEntity->isEnabled(); }
  void UpdateProgression();
  void UpdateRewards();
  void UpdateTasks();
  void UpdateReadyStatus();
  void UpdateRemainingTime();

  std::string currentId;
  MetaEntityRef progressionEntity;
  QuestEntityRef questListener;
  DateTime lastDate;

  std::string remainingTime;
  int currentPoint = 0;
  int maxPoint = 0;
  std::vector<ChestKey> rewards;
  std::vector<QuestEntityRef> tasks;
  bool hasReadyTask = false;
};

// Takes a TaskSetViewModel::ChestKey.
class TaskChestViewModel : public ViewModelBase, public ITaskProgressionListener {
 public:
  static void Describe(Description<TaskChestViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  // Asks for the chest while it can be claimed and no other claim waits.
  void Claim();

  void OnTaskProgression(MetaEntity& entity, int currentPoint, const SharedList<int>& claimedRewards) override;

  int RequiredPoint() const { return requiredPoint; }
  DailyRewardExtensions::State CurrentState() const { return currentState; }
  const TaskViewModel::RewardRows& Rewards() const { return rewards; }

 private:
  void UpdateStatus();

  TaskSetViewModel::ChestKey data;
  MetaEntityRef taskSet;
  int requiredPoint = 0;
  DailyRewardExtensions::State currentState = DailyRewardExtensions::State::NonClaimable;
  TaskViewModel::RewardRows rewards;
};
