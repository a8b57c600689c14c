/*
 * Checks that an action queue runs its actions one after another and moves on when the current one
 * completes. The fixture hooks the queue service to the fixed update of a real lifecycle service,
 * so the host's steps drive it, while probes log their calls to show the order.
 */
#include "framework/actions/simple_actions.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "support/host/host_test.h"

using testing::ElementsAre;

namespace {

struct Probe : AbstractAction {
  Probe(std::vector<std::string>& calls, std::string name, bool endsAtOnce)
      : calls(calls), name(std::move(name)), endsAtOnce(endsAtOnce) {}

  void Create() override { calls.push_back("create " + name); }
  void Start() override {
    calls.push_back("start " + name);
    if (!endsAtOnce) return;
    // Completing here makes the queue end this action and start the next before the call returns,
    // so the line below is logged late.
    CompleteAction();
    calls.push_back("after " + name);
  }
  void End() override { calls.push_back("end " + name); }

  std::vector<std::string>& calls;
  std::string name;
  bool endsAtOnce;
};

struct ActionQueueTest : HostTest {
  ActionQueueTest() {
    ServiceLocator locator;
    locator.RegisterService<ILifecycleService>(MakeService<LifecycleService>());
    AppServices::Start(locator);
    AppServices::Lifecycle().AddFixedUpdateListener({&service, &ActionQueueService::Update});
  }

  ActionQueueService service;
  ActionQueue& queue = service.DefaultQueue();
  std::vector<std::string> calls;
};

TEST_F(ActionQueueTest, RunsOneAtATimeAndKeepsAnActionThatCompletesInsideItsOwnCall) {
  const auto held = std::make_shared<Probe>(calls, "a", false);
  const auto pending = std::make_shared<Probe>(calls, "c", false);
  queue.Push(held);
  queue.Push<Probe>(calls, "b", true);
  queue.Push(pending);
  // c has not started, so completing it now has no effect: it is still started later and must be
  // completed again.
  pending->CompleteAction();
  EXPECT_THAT(std::exchange(calls, {}), ElementsAre("create a", "start a", "create b", "create c"));

  held->CompleteAction();
  // Only the queue owned b, and b still uses its own members after it has ended, so the queue must
  // keep it alive until Start returns.
  EXPECT_THAT(calls, ElementsAre("end a", "start b", "end b", "start c", "after b"));
  EXPECT_TRUE(queue.HasAction());
  pending->CompleteAction();
  EXPECT_FALSE(queue.HasAction());
}

TEST_F(ActionQueueTest, TimesAndCallbacksGoByTicksUnlessPaused) {
  int asked = 0;
  queue.Push<WaitForSecondsAction>(0.0f);
  queue.Push<WaitForSecondsAction>(0.09f);
  queue.Push<CallbackAction>([&] { return ++asked == 2; });
  // The two waits use up six steps, even the one of zero seconds taking a turn; the callback is
  // first asked in the seventh.
  RunSteps(6);
  EXPECT_EQ(asked, 0);
  RunSteps();
  EXPECT_EQ(asked, 1);

  queue.Status = ActionQueueStatus::Paused;
  RunSteps(3);
  EXPECT_EQ(asked, 1);
  queue.Status = ActionQueueStatus::Running;
  // The second answer is true and ends the action, so the remaining steps ask no more.
  RunSteps(3);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(queue.HasAction());
}

TEST_F(ActionQueueTest, WaitsForARoutineWithoutHoldingUpOtherQueues) {
  // The routine runs by itself while the queue waits for it: next is created at once but starts
  // only after the routine's line.
  queue.Push<WaitForEnumeratorAction>(CallAfter(Wait::Seconds(0.5), [this] { calls.push_back("routine"); }));
  queue.Push<Probe>(calls, "next", false);
  service.Item("other").Push<Probe>(calls, "beside", false);
  RunSeconds(0.6);
  EXPECT_THAT(calls, ElementsAre("create next", "create beside", "start beside", "routine", "start next"));
}

}  // namespace
