// Runs sequences of the user interface one action at a time: show a popup, wait until it is closed,
// then do something.
//
//   ActionQueue& queue = GameServices::ActionQueue().DefaultQueue();
//   queue.Push<WaitForSecondsAction>(0.5f);
//   queue.Push<CallbackAction>([] { return Celebrate(); });
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "framework/services/service.h"

// Always held by a shared pointer. A completed action is freed at the queue's next tick, so it may go
// on working after CompleteAction.
class AbstractAction : public Tracked {
 public:
  Event<AbstractAction&> Completed;
  bool IsCompleted = false;

  // When pushed, whether or not it can start yet.
  virtual void Create() {}
  // When its turn comes.
  virtual void Start() {}
  // Once completed, before the next action starts.
  virtual void End() {}
  // On every fixed step while it is the current one.
  virtual void Update() {}

  void CompleteAction();
};

enum class ActionQueueStatus { Running, Paused };

class ActionQueue : public Tracked {
 public:
  ActionQueueStatus Status = ActionQueueStatus::Running;

  // Starts the action at once when the queue is idle.
  void Push(std::shared_ptr<AbstractAction> action);
  template <class Action, class... Args>
  void Push(Args&&... args) {
    Push(std::make_shared<Action>(std::forward<Args>(args)...));
  }

  // Starts the first pending action when the queue is idle and running.
  void Enqueue();
  void Update();
  bool HasAction() const { return currentAction || !actions.empty(); }

 private:
  void ActionOnCompleted(AbstractAction& sender);

  std::deque<std::shared_ptr<AbstractAction>> actions;
  std::shared_ptr<AbstractAction> currentAction;
  std::vector<std::shared_ptr<AbstractAction>> finishedActions;
};

class ActionQueueService : public AbstractService {
 public:
  void OnInit() override;
  void OnDestroy() override;

  // Makes the queue on the first use of its name.
  ActionQueue& Item(const std::string& name) { return queues[name]; }
  ActionQueue& DefaultQueue() { return Item("default"); }
  void Update();

 private:
  OrderedMap<std::string, ActionQueue> queues;
};
