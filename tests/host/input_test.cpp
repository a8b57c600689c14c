/*
 * Feeds raw finger and key events into InputFeed, runs the host on, and checks what Input reports.
 * The fixture's handlers turn finger events and gestures into lines of text, in the order in which
 * they arrive. NextFrame hands over those lines and empties the list, so each expectation covers
 * only what came since the last call.
 */
#include "host/input/input.h"

#include "host/input/input_feed.h"
#include "support/host/host_test.h"

namespace {

using testing::ElementsAre;

class InputTest : public HostTest {
 protected:
  InputTest() {
    Input::OnFingerDown().Add([this](const Finger& finger) { Note("down", finger); });
    Input::OnFingerUpdate().Add([this](const Finger& finger) { Note("update", finger); });
    Input::OnFingerUp().Add([this](const Finger& finger) { Note("up", finger); });
    Input::OnGesture().Add([this](const auto& fingers) { notes.push_back(fmt::format("gesture {}", fingers.size())); });
  }

  void Note(std::string_view what, const Finger& finger) {
    // Only x is noted, last place first: "up 1 10>12" is finger 1 lifted at 12 after being at 10.
    notes.push_back(fmt::format("{} {} {}>{}", what, finger.id, finger.lastScreenPosition.x, finger.screenPosition.x));
  }
  std::vector<std::string> NextFrame() {
    RunFrames();
    return std::exchange(notes, {});
  }

  std::vector<std::string> notes;
};

TEST_F(InputTest, TapsQuickerThanAFrameAreSpreadOverFrames) {
  // Both taps use finger 1 and are fed before any frame runs. The first goes down in one frame and
  // up in the next; the second waits for the frame after that.
  for (float x : {10, 50}) {
    InputFeed::FingerDown(1, {x, 0});
    InputFeed::FingerUp(1, {x + 2, 0});
  }
  EXPECT_THAT(NextFrame(), ElementsAre("down 1 10>10", "update 1 10>10", "gesture 1"));
  EXPECT_TRUE(Input::WasPointerPressed());
  EXPECT_THAT(NextFrame(), ElementsAre("up 1 10>12"));
  EXPECT_EQ(Input::PointerPosition().x, 12);
  EXPECT_THAT(NextFrame(), ElementsAre("down 1 50>50", "update 1 50>50", "gesture 1"));
}

TEST_F(InputTest, ASecondFingerCountsOnlyWithMultiTouch) {
  InputFeed::FingerDown(1, {10, 0});
  InputFeed::FingerDown(2, {20, 0});
  EXPECT_EQ(NextFrame().back(), "gesture 2");
  InputFeed::ReleaseAll();
  EXPECT_THAT(NextFrame(), ElementsAre("up 1 10>10", "up 2 20>20"));

  Input::SetMultiTouch(false);
  InputFeed::FingerDown(1, {10, 0});
  InputFeed::FingerDown(2, {20, 0});
  // With multi-touch off, the second finger's press, move and release all leave no note.
  InputFeed::FingerMove(2, {30, 0});
  InputFeed::FingerUp(2, {30, 0});
  EXPECT_THAT(NextFrame(), ElementsAre("down 1 10>10", "update 1 10>10", "gesture 1"));
}

TEST_F(InputTest, KeysArePressedOnceAndSteerUnlessTextIsBeingEntered) {
  InputFeed::KeyDown(Key::A);
  InputFeed::KeyDown(Key::UpArrow);
  RunFrames();
  EXPECT_TRUE(Input::WasKeyPressed(Key::A));
  EXPECT_EQ(Input::Axes(), Vector2(-1, 1));

  // A is still held from before, so this second KeyDown is a repeat: it counts as a keystroke but
  // not as a new press.
  InputFeed::KeyDown(Key::A);
  Input::SetEnteringText(true);
  RunFrames();
  EXPECT_FALSE(Input::WasKeyPressed(Key::A));
  EXPECT_EQ(Input::Keystrokes().size(), 1u);
  EXPECT_EQ(Input::Axes(), Vector2(0, 0));

  InputFeed::ReleaseAll();
  RunFrames();
  EXPECT_TRUE(Input::WasKeyReleased(Key::A));
  EXPECT_FALSE(Input::IsKeyHeld(Key::UpArrow));
}

}  // namespace
