/*
 * Drives queued actions one at a time. Push subscribes the queue to the action's Completed event;
 * completion ends the current action, parks it until the next Update and starts the following one,
 * so actions that complete in Start run through in a single call.
 */
#include "framework/actions/action_queue.h"

#include "base/type.h"
#include "framework/utils/dbg.h"

void AbstractAction::CompleteAction() {
  IsCompleted = true;
  Completed.Raise(*this);
}

void ActionQueue::Push(std::shared_ptr<AbstractAction> action) {
  AbstractAction& pushed = Require(action, "The action");
  Dbg::Log("Pushing action: {0} {0}", TypeName(typeid(pushed)));
  pushed.Completed.Add(this, &ActionQueue::ActionOnCompleted);
  actions.push_back(std::move(action));
  pushed.Create();
  Enqueue();
}

void ActionQueue::Enqueue() {
  // While paused, the next action stays pending until a later Enqueue or Push finds the queue
  // running.
  if (currentAction || actions.empty() || Status != ActionQueueStatus::Running) return;

  currentAction = std::move(actions.front());
  actions.pop_front();
  // currentAction must be set by now: an action may complete inside Start, and ActionOnCompleted
  // accepts only the current one.
  currentAction->Start();
}

void ActionQueue::Update() {
  finishedActions.clear();
  if (Status == ActionQueueStatus::Running && currentAction) currentAction->Update();
}

void ActionQueue::ActionOnCompleted(AbstractAction& sender) {
  // An action that has already handed over its turn cannot advance the queue again by completing
  // twice.
  if (&sender != currentAction.get()) return;

  sender.End();
  // The action is still inside the call that completed it.
  finishedActions.push_back(std::move(currentAction));
  Enqueue();
}

void ActionQueueService::OnInit() { Status = ServiceStatus::INITIALIZED; }

void ActionQueueService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

void ActionQueueService::Update() {
  // By position, since an action may bring a new queue into being.
  for (size_t i = 0; i < queues.size(); ++i) queues.nth(i).value().Update();
}
