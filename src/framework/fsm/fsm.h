// A state machine over two enumerations. Every transition runs inside the call that sends its event, so a state that
// sends one from OnEnter is left, and the next entered, before that OnEnter returns. Adding a state or a transition
// twice throws std::invalid_argument; using a state that was never added throws std::out_of_range.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "base/collections.h"
#include "base/event.h"
#include "base/reflect.h"
#include "framework/utils/dbg.h"

template <class StateId, class EventId>
class FSM;

template <class StateId, class EventId>
class FSMState : public Tracked {
 public:
  Event<FSMState&> ProgressionChanged;

  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;

  void RegisterFSM(FSM<StateId, EventId>& fsm) { machine = fsm; }
  void SendEvent(EventId e) { machine->SendEvent(e); }

  // How far the state is with its own work, from 0 to 1.
  float CurrentProgression() const { return currentProgression; }
  void SetCurrentProgression(float progression) {
    currentProgression = progression;
    ProgressionChanged.Raise(*this);
  }

 private:
  float currentProgression = 0;
  Ref<FSM<StateId, EventId>> machine;
};

template <class StateId>
struct StateChangedEventArgs {
  StateId state{};
};

template <class StateId, class EventId>
class FSM : public Tracked {
 public:
  using State = FSMState<StateId, EventId>;

  // Raised after the old state's exit and before the new one's entry.
  Event<FSM&, const StateChangedEventArgs<StateId>&> OnStateChanged;
  Event<FSM&> OnCompleted;

  FSM() = default;
  FSM(const FSM&) = delete;

  void AddState(StateId stateId, std::shared_ptr<State> state, bool isInitialState = false) {
    if (isInitialState) initialState = stateId;
    if (states.contains(stateId)) throw std::invalid_argument("The state " + EnumName(stateId) + " is added twice");
    Require(state, "The state").RegisterFSM(*this);
    states[stateId].state = std::move(state);
  }

  // Transitions from a state that was not added are ignored.
  void AddTransition(StateId from, EventId e, StateId to) {
    StateData* data = FindValue(states, from);
    if (data && !data->transitions.emplace(e, to).second) {
      throw std::invalid_argument("The state " + EnumName(from) + " has a transition on " + EnumName(e) + " already");
    }
  }

  // From every state added so far, the target included.
  void AddAnyTransition(EventId e, StateId to) {
    for (const auto& entry : states) AddTransition(entry.first, e, to);
  }

  void AddEndTransition(StateId from, EventId e) {
    if (StateData* data = FindValue(states, from)) data->endTransitions.push_back(e);
  }

  void Start() { ChangeState(initialState); }

  // An event that leads nowhere from the current state is ignored.
  void SendEvent(EventId e) {
    const StateData& data = states.at(currentState);
    if (const StateId* target = FindValue(data.transitions, e)) {
      ChangeState(*target);
    } else if (Contains(data.endTransitions, e)) {
      End();
    }
  }

  void ChangeState(StateId newState) {
    if (isRunning) {
      Dbg::Log("[{0}] Exiting State", EnumName(currentState));
      GetState(currentState).OnExit();
    }
    currentState = newState;
    isRunning = true;
    Dbg::Log("[{0}] Entering State", EnumName(newState));
    OnStateChanged.Raise(*this, {newState});
    GetState(newState).OnEnter();
  }

  void End() {
    GetState(currentState).OnExit();
    isRunning = false;
    OnCompleted.Raise(*this);
  }

  State& GetState(StateId stateId) const { return *states.at(stateId).state; }
  StateId CurrentState() const { return currentState; }
  bool IsRunning() const { return isRunning; }

 private:
  struct StateData {
    std::shared_ptr<State> state;
    OrderedMap<EventId, StateId> transitions;
    std::vector<EventId> endTransitions;
  };

  OrderedMap<StateId, StateData> states;
  StateId initialState{};
  bool isRunning = false;
  StateId currentState{};
};
