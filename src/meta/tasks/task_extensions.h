// Tasks count progress towards a goal, and task sets offer a few of them together for a period, with a
// ladder of chests that the set's points open. A task is a quest entity made by its configuration's
// task script; a set is a meta entity whose unique id is its configuration id.
#pragma once

#include <optional>
#include <regex>
#include <string>

#include "base/date_time.h"
#include "ecs/fwd.h"

struct TasksConfigComponent;

namespace TaskExtensions {

// A placeholder of a description: a name in braces, the name in group 1. Of nested opening braces only
// the innermost pair counts.
const std::regex& Description();

// The description with each placeholder, a name in braces, filled from what a preview of the task
// script records. A name that the preview does not record stays as written.
std::string GetTaskDescription(const QuestEntity& task);

// Ready: not completed, and at its goal.
bool IsReady(const QuestEntity& task);
// Whether a task of the set is ready or one of its chests can be claimed: the set's badge.
bool HasReadyTask(const MetaEntity& taskSet);

}  // namespace TaskExtensions

namespace TaskSetExtensions {

MetaEntity& CreateTaskSet(MetaContext& meta, const std::string& id);
// Null when the task script makes no task.
QuestEntityPtr CreateTask(const std::string& taskId, const std::string& taskSetId, int chainIndex);
// The set's next expiry after now; none for a set that never expires.
std::optional<DateTime> GetTaskSetResetTime(const TasksConfigComponent& taskSetConfig);
void AddTaskSetPoint(MetaContext& meta, const std::string& id, int point);
bool HasUnclaimedTaskSetChest(const MetaEntity& taskSet);

}  // namespace TaskSetExtensions
