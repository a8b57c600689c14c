/*
 * Checks the state machine by the text that its states leave in one shared trace: + on entry, - on
 * exit, and rest when a state's own SendEvent returns. Build links A to B to C to the end by Next,
 * and any state to Failed by Fail; movesOn decides whether the states send Next themselves on
 * entry.
 */
#include <gmock/gmock.h>

#include "framework/fsm/fsm_progression.h"

namespace {

using testing::ElementsAre;

enum class Step { A, B, C, Failed };
BOOST_DESCRIBE_ENUM(Step, A, B, C, Failed)
enum class Signal { Next, Fail };

class FsmTest : public testing::Test {
 protected:
  struct TracedState : FSMState<Step, Signal> {
    TracedState(std::string& trace, std::string name, bool movesOn) : trace(trace), name(name), movesOn(movesOn) {}
    void OnEnter() override {
      trace += " +" + name;
      if (!movesOn) return;
      SendEvent(Signal::Next);
      trace += " rest" + name;
    }
    void OnExit() override { trace += " -" + name; }

    std::string& trace;
    std::string name;
    bool movesOn;
  };

  void Build(bool movesOn) {
    for (const Step step : {Step::Failed, Step::A, Step::B, Step::C}) {
      // Failed is added first, so the start at A comes from the flag and not from the order.
      fsm.AddState(step, std::make_shared<TracedState>(trace, EnumName(step), movesOn), step == Step::A);
    }
    fsm.AddAnyTransition(Signal::Fail, Step::Failed);
    fsm.AddTransition(Step::A, Signal::Next, Step::B);
    fsm.AddTransition(Step::B, Signal::Next, Step::C);
    fsm.AddEndTransition(Step::C, Signal::Next);
    fsm.OnCompleted.Add([this](auto&) { trace += " done"; });
  }

  // The states hold a reference to this string, so it is declared before the machine that owns
  // them.
  std::string trace;
  FSM<Step, Signal> fsm;
};

TEST_F(FsmTest, EventsSentOnEntryRunNested) {
  Build(true);
  fsm.OnStateChanged.Add([this](auto&, const auto& args) { trace += " [" + EnumName(args.state) + "]"; });
  fsm.Start();
  // Each event is carried out before SendEvent returns, so the rest lines unwind from C back to A.
  EXPECT_EQ(trace, " [A] +A -A [B] +B -B [C] +C -C done restC restB restA");

  trace.clear();
  fsm.SendEvent(Signal::Fail);
  fsm.SendEvent(Signal::Fail);
  // Fail works after the end, with no state to leave, and again from Failed itself. Next has no
  // transition there and is ignored.
  EXPECT_EQ(trace, " [Failed] +Failed restFailed -Failed [Failed] +Failed restFailed");
}

TEST_F(FsmTest, DuplicatesAndUnknownStatesThrow) {
  EXPECT_THROW(fsm.Start(), std::out_of_range);
  Build(false);
  EXPECT_THROW(fsm.AddState(Step::A, std::make_shared<TracedState>(trace, "", false)), std::invalid_argument);
  // A exists, but Next already leads out of it, so a transition from any state would clash.
  EXPECT_THROW(fsm.AddAnyTransition(Signal::Next, Step::A), std::invalid_argument);
}

TEST_F(FsmTest, ProgressFollowsOnlyTheCurrentRegisteredState) {
  Build(false);
  FSMProgression progression(fsm);
  for (const Step step : {Step::A, Step::B, Step::C}) progression.RegisterState(step);
  std::vector<float> reports;
  progression.OnProgression.Add([&](auto&, const FSMProgressionEventArgs& args) {
    EXPECT_EQ(args.max, 3);
    reports.push_back(args.current);
  });

  fsm.Start();
  fsm.SendEvent(Signal::Next);
  fsm.GetState(Step::A).SetCurrentProgression(0.25f);
  fsm.GetState(Step::B).SetCurrentProgression(0.5f);
  fsm.SendEvent(Signal::Fail);
  // A state counts by its place among those registered: B is second, and half done gives 2.5. The
  // value set on A, no longer current, and the move to the unregistered Failed report nothing.
  EXPECT_THAT(reports, ElementsAre(1, 2, 2.5f));
  EXPECT_THAT(trace, testing::EndsWith("+Failed"));
}

}  // namespace
