// Actions that wait for a condition, a time or a routine. Those for popups are in popup_actions.h.
#pragma once

#include <functional>

#include "framework/actions/action_queue.h"

class ILifecycleService;

// Calls the function on every tick until it returns true.
class CallbackAction : public AbstractAction {
 public:
  explicit CallbackAction(std::function<bool()> updateAction) : updateAction(std::move(updateAction)) {}

  void Update() override;

 private:
  std::function<bool()> updateAction;
};

// Counts scaled seconds, and takes one tick at least.
class WaitForSecondsAction : public AbstractAction {
 public:
  explicit WaitForSecondsAction(float seconds) : seconds(seconds) {}

  void Update() override;

 private:
  float seconds;
};

// Starts a routine and waits for its end.
class WaitForEnumeratorAction : public AbstractAction {
 public:
  explicit WaitForEnumeratorAction(Routine enumerator);

  void Start() override;

 private:
  static Routine ActionEnumerator(Ref<WaitForEnumeratorAction> action);

  ILifecycleService& lifecycle;
  Routine enumerator;
};
