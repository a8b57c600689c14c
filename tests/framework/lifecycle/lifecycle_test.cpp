/*
 * Checks how the lifecycle service passes the host's frames, steps, focus, pause and quit on to
 * listeners, and how it times delayed calls. The handlers append words to one list while the tests
 * drive the host and its clock, so the list shows what was called, how often and in which order.
 */
#include "framework/lifecycle/lifecycle_service.h"
#include "host/time.h"
#include "support/host/host_test.h"

using testing::ElementsAre;

namespace {

struct LifecycleTest : HostTest {
  void OnFrame() { calls.push_back("frame"); }
  void OnPause(bool paused) { calls.push_back(paused ? "paused" : "resumed"); }
  void OnFocus(bool focused) { calls.push_back(focused ? "focused" : "unfocused"); }
  void OnFirstFrame() {
    calls.push_back("first");
    // The handler is built anew here and still removes the one added earlier, so handlers are
    // matched by object and method. Both changes are made in the middle of a dispatch.
    lifecycle.RemoveUpdateListener({this, &LifecycleTest::OnFirstFrame});
    lifecycle.AddUpdateListener({this, &LifecycleTest::OnFrame});
  }
  Handler<> Note(std::string text) {
    return [this, text] { calls.push_back(text); };
  }

  LifecycleService& lifecycle = MakeService<LifecycleService>();
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, ListenersAreHeldOnceAndChangesCountFromTheNextDispatch) {
  lifecycle.AddUpdateListener({this, &LifecycleTest::OnFirstFrame});
  lifecycle.AddUpdateListener({this, &LifecycleTest::OnFirstFrame});
  RunFrames();
  // Added twice, it is called once, and the frame listener added during this dispatch waits for
  // the next.
  EXPECT_THAT(calls, ElementsAre("first"));
  RunFrames();
  EXPECT_THAT(calls, ElementsAre("first", "frame"));
}

TEST_F(LifecycleTest, PassesOnStepsFocusPauseAndQuit) {
  lifecycle.AddFixedUpdateListener(Note("step"));
  lifecycle.AddPauseListener({this, &LifecycleTest::OnPause});
  lifecycle.AddFocusListener({this, &LifecycleTest::OnFocus});
  lifecycle.AddApplicationQuitListener(Note("quit"));
  RunSteps();
  host->SetFocused(false);
  host->SetPaused(true);
  host->SetPaused(false);
  StopHost();
  // Stopping the host gives the last two entries, a pause and then the quit.
  EXPECT_THAT(calls, ElementsAre("step", "unfocused", "paused", "resumed", "paused", "quit"));
}

TEST_F(LifecycleTest, DelayedCallsCountGameTime) {
  lifecycle.DelayedCall(0, Note("soon"));
  EXPECT_TRUE(calls.empty());
  RunFrames(2);

  Time::SetScale(0);
  lifecycle.DelayedCall(0.5f, Note("later"));
  // At scale 0 these two seconds do not count towards the delay of 0.5; the later 0.4 falls short
  // of it and 0.2 more passes it.
  RunSeconds(2);
  Time::SetScale(1);
  RunSeconds(0.4);
  EXPECT_THAT(calls, ElementsAre("soon"));
  RunSeconds(0.2);
  EXPECT_THAT(calls, ElementsAre("soon", "later"));
}

TEST_F(LifecycleTest, CallsByFrameCountEndsOfFrame) {
  // Part of a frame counts as a whole one, so 1.5 waits for the end of the second frame; 0 runs
  // inside the call itself.
  lifecycle.DelayedCallByFrame(1.5f, Note("two"));
  lifecycle.DelayedCallByFrame(1, Note("one"));
  lifecycle.DelayedCallByFrame(0, Note("none"));
  EXPECT_THAT(calls, ElementsAre("none"));
  RunFrames();
  EXPECT_THAT(calls, ElementsAre("none", "one"));
  RunFrames();
  EXPECT_THAT(calls, ElementsAre("none", "one", "two"));
}

TEST_F(LifecycleTest, NothingRunsOnceKilledOrDestroyed) {
  lifecycle.KillRoutine(lifecycle.AttachRoutine(CallAfter(Wait::NextFrame(), Note("killed"))));
  RunFrames(2);

  lifecycle.AddUpdateListener(Note("frame"));
  lifecycle.AddPauseListener({this, &LifecycleTest::OnPause});
  lifecycle.DelayedCall(0, Note("delayed"));
  // Destroying must drop the pending delayed call as well as the listeners, whichever host event
  // comes next.
  lifecycle.OnDestroy();
  host->SetPaused(true);
  host->SetPaused(false);
  RunFrames(3);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
