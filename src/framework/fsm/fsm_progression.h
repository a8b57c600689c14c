// Turns a machine's walk through its states into progress: entering the k-th of n registered states reports k of n, and
// that state's own progress is added on top. Register the states before the machine starts.
#pragma once

#include "framework/fsm/fsm.h"

struct FSMProgressionEventArgs {
  float current = 0;
  float max = 0;
};

template <class StateId, class EventId>
class FSMProgression : public Tracked {
 public:
  using Machine = FSM<StateId, EventId>;
  using State = FSMState<StateId, EventId>;

  Event<FSMProgression&, const FSMProgressionEventArgs&> OnProgression;

  explicit FSMProgression(Machine& machine) : fsm(machine) {
    machine.OnStateChanged.Add(this, &FSMProgression::OnStateChanged);
  }
  FSMProgression(const FSMProgression&) = delete;

  void RegisterState(StateId stateId) {
    if (!states.emplace(stateId, &fsm->GetState(stateId)).second) {
      throw std::invalid_argument("The state " + EnumName(stateId) + " is registered twice");
    }
    ++maxProgression;
  }

  float CurrentProgression() const { return currentProgression; }
  void SetCurrentProgression(float progression) { currentProgression = progression; }
  float MaxProgression() const { return maxProgression; }
  void SetMaxProgression(float progression) { maxProgression = progression; }

 private:
  void OnStateChanged(Machine&, const StateChangedEventArgs<StateId>& entered) {
    if (currentState) currentState->ProgressionChanged.RemoveAll(this);
    currentState = nullptr;
    // An unregistered state, such as a failure, is no progress, and the machine must still be able to enter it.
    if (!states.contains(entered.state)) return;

    ++currentProgression;
    OnProgression.Raise(*this, {currentProgression, maxProgression});
    currentState = states.at(entered.state);
    currentState->ProgressionChanged.Add(this, &FSMProgression::OnCurrentStateProgressionChanged);
  }

  void OnCurrentStateProgressionChanged(State& state) {
    OnProgression.Raise(*this, {currentProgression + state.CurrentProgression(), maxProgression});
  }

  Ref<Machine> fsm;
  OrderedMap<StateId, Ref<State>> states;
  float currentProgression = 0;
  float maxProgression = 0;
  Ref<State> currentState;
};
