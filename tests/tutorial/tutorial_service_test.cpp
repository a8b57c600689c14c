// The flow runner and the overlay components, on flows of the tests' own.
#include "tutorial/tutorial_service.h"

#include <fmt/format.h>

#include "core/game_services.h"
#include "ecs/meta.h"
#include "framework/utils/dbg.h"
#include "host/log.h"
#include "host/platform/screen.h"
#include "host/scene/scene.h"
#include "support/game/game_test.h"
#include "support/host/outbox_reader.h"
#include "support/host/player.h"
#include "tutorial/tutorial_events.h"
#include "ui/kit/ui_views.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Runs small flows written by each test in place of the shipped ones. Events are mostly sent
// straight to the dispatcher, and the player is used where it matters what a touch reaches.
class TutorialServiceTest : public GameTest {
 protected:
  // Past the introduction, with the tutorial on. Each step may use the overlay "Blank".
  void StartWith(std::string_view flows) {
    playsTutorial = true;
    WriteRecord("tutorial", R"({"data": {"completedFlows": ["introduction"]}})");
    // An empty overlay lets a step run without putting anything on the screen.
    WriteAsset("Blank.json", "{}");
    // Doubled braces come out of the format as single ones. Those inside `flows` are left alone,
    // since an argument is not read as a format. All files must be written before Start.
    WriteAsset("Tutorial/TutorialFlows.json", fmt::format(R"({{"flows": [{}]}})", flows));
    Start();
  }

  static TutorialService& Tutorial() { return GameServices::Tutorial(); }
  static std::string Step() { return Tutorial().CurrentStepId().value_or("none"); }
  // Sends the event that a next button would, without needing one on the screen.
  static void Click(const std::string& id = "") {
    TutorialEvents::NextButtonClicked.SendEvent(NextButtonClickedTutorialEventData(id));
  }

  // Event nodes wait and step nodes show, in turn. The first click must carry the id "a", while
  // the last node names no button and takes any.
  static constexpr char kLesson[] = R"({"flowId": "lesson", "nodes": [
      {"event": "DungeonUnlocked"}, {"step": "one", "overlay": "Blank"},
      {"event": "NextButtonClicked", "buttonId": "a"}, {"step": "two", "overlay": "Blank", "isCheckpoint": true},
      {"event": "NextButtonClicked"}]})";

  Player player;
};

TEST_F(TutorialServiceTest, AFlowIsReportedSavedAndNotRepeated) {
  StartWith(kLesson);
  Click("a");
  // The flow still waits for its first event, so a click that fits a later node does nothing.
  EXPECT_EQ(Step(), "none");
  TutorialEvents::DungeonUnlocked.SendEvent();
  // The wrong button leaves the step as it is.
  Click("b");
  EXPECT_EQ(Step(), "one");
  Click("a");
  EXPECT_EQ(Step(), "two");
  Click("b");

  EXPECT_FALSE(Tutorial().IsTutorialActive());
  EXPECT_THAT(ReadRecord("tutorial").value(),
              HasSubstr(R"({"completedFlows":["introduction","lesson"],"completedSteps":["one","two"],)"
                        R"("checkpoint":{"flowId":"lesson","stepId":"two"}})"));
  const std::vector<Json> reports = SentEvents("tutorial_complete");
  // One report for each of the two steps, the second with index 1.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].at("tutorial_flow_id"), "lesson");
  EXPECT_EQ(reports[1].at("tutorial_step_id"), "two");
  EXPECT_EQ(reports[1].at("tutorial_index"), "1");

  // A completed flow stays out, both in the same session and after a restart that reads the saved
  // record.
  TutorialEvents::DungeonUnlocked.SendEvent();
  EXPECT_EQ(Step(), "none");
  Restart();
  TutorialEvents::DungeonUnlocked.SendEvent();
  EXPECT_EQ(Step(), "none");
}

TEST_F(TutorialServiceTest, AFlowsEndIsAnnouncedWhileItsLastStepIsStillCurrent) {
  StartWith(kLesson);
  std::vector<std::string> steps;
  // Notes which step the service gives at the moment of each announcement, not what the event
  // carries.
  Tutorial().StepChanged.Add(this, [&steps](const StepChangedEventArgs&) { steps.push_back(Step()); });
  std::vector<std::string> endings;
  // Needed for the completion message to reach the log. The flag is static and would outlast the
  // test, so it is switched off again below.
  Dbg::isLoggable = true;
  Tutorial().FlowEnded.Add(this, [&endings](const FlowEventArgs&) { endings.push_back("ended"); });
  Log::OnMessage().Add(this, [&endings](const LogMessage& message) {
    if (message.text.find("Tutorial Flow Completed") != std::string::npos) {
      endings.push_back(Tutorial().CurrentFlowId().value_or("none"));
    }
  });
  TutorialEvents::DungeonUnlocked.SendEvent();
  Click("a");
  Click("b");
  // The listeners hold references to local vectors and must be gone before those are.
  Tutorial().StepChanged.RemoveAll(this);
  Tutorial().FlowEnded.RemoveAll(this);
  Log::OnMessage().RemoveAll(this);
  Dbg::isLoggable = false;

  // The flow becomes the current one only once its first step has been announced.
  EXPECT_THAT(steps, ElementsAre("none", "two", "two"));
  EXPECT_EQ(Step(), "none");
  // It is recorded as completed while it is still the current one, and is let go before its end is announced.
  EXPECT_THAT(endings, ElementsAre("lesson", "ended"));
  EXPECT_FALSE(Tutorial().IsTutorialActive());
}

TEST_F(TutorialServiceTest, RequirementsAndConditionsChooseTheFlow) {
  StartWith(R"(
    {"flowId": "later", "requiredFlows": ["rich"], "oneTime": false, "nodes": [
      {"event": "PopupOpened"}, {"step": "later_1", "overlay": "Blank"}, {"event": "PopupClosed"}]},
    {"flowId": "rich", "nodes": [
      {"event": "PopupOpened", "popupId": "settings_popup"},
      {"condition": "CanAffordCurrency", "currencyId": "gold", "amount": 9000},
      {"step": "rich_1", "overlay": "Blank"}, {"event": "PopupClosed", "popupId": "settings_popup"}]})");
  // Opens the settings, notes the step, and checks that closing them ends whatever flow was
  // running, so that each call starts from rest.
  const auto stepWhileSettingsAreOpen = [this] {
    UIViews::Popup::Settings.Show();
    RunSeconds(1);
    const std::string step = Step();
    UIViews::Popup::Settings.Hide();
    RunSeconds(1);
    EXPECT_EQ(Step(), "none");
    return step;
  };

  // With too little gold "rich" is not chosen, and "later" still lacks the flow it requires.
  EXPECT_EQ(stepWhileSettingsAreOpen(), "none");
  // Exactly the amount asked for, which is enough.
  Meta("gold").ReplaceCurrency(9000);
  EXPECT_EQ(stepWhileSettingsAreOpen(), "rich_1");
  // "rich" is now completed and does not run twice, which opens the way for "later". That one has
  // oneTime false, so it comes again on the next call.
  EXPECT_EQ(stepWhileSettingsAreOpen(), "later_1");
  EXPECT_EQ(stepWhileSettingsAreOpen(), "later_1");
}

TEST_F(TutorialServiceTest, SkippingPastTheEndCompletesTheFlowAtTheNextEvent) {
  StartWith(kLesson);
  TutorialEvents::DungeonUnlocked.SendEvent();
  // Five skips are more than the flow's two steps need, yet they alone do not complete it.
  for (int i = 0; i < 5; ++i) TutorialService::NextTutorialStep();
  EXPECT_FALSE(Tutorial().IsFlowCompleted("lesson"));

  // Not the event that the last node names, but once past the end any event may close the flow.
  TutorialEvents::DungeonUnlocked.SendEvent();
  EXPECT_TRUE(Tutorial().IsFlowCompleted("lesson"));
  EXPECT_EQ(Step(), "none");
}

TEST_F(TutorialServiceTest, ACheckpointCanBeLoadedAndDisablingLasts) {
  StartWith(kLesson);
  TutorialEvents::DungeonUnlocked.SendEvent();
  Click("a");
  Restart();
  // The restart does not resume the flow by itself; the saved checkpoint has to be loaded.
  EXPECT_EQ(Step(), "none");
  Tutorial().LoadCheckpoint();
  EXPECT_EQ(Step(), "two");

  TutorialService::DisableTutorial();
  EXPECT_FALSE(Tutorial().IsTutorialActive());
  Restart();
  // The lesson was never completed, so only the lasting switch-off can keep this event from
  // starting it.
  TutorialEvents::DungeonUnlocked.SendEvent();
  EXPECT_EQ(Step(), "none");
}

TEST_F(TutorialServiceTest, WhatAnOverlayBlocksIsFreedWithItsStep) {
  WriteAsset("Blocker.json", R"({"BlockInput": {}, "children": [
      {"name": "Next", "include": "Prefabs/UI/Kit/Button", "NextButton": {"id": "a"}, "Button": {"onClick": "Clicked"}}]})");
  WriteAsset("Board.json", R"({"HighlightBoard": {"tilePositions": [[1, 1]]}})");
  WriteAsset("Catcher.json", R"({"ClickableArea": {"rectTransforms": ["Hole"]}, "children": [
      {"name": "Hole", "UIRect": {"anchor": [0, 0, 0.3, 1]}}]})");
  StartWith(R"({"flowId": "lesson", "nodes": [
      {"event": "DungeonUnlocked"}, {"step": "block", "overlay": "Blocker"},
      {"event": "NextButtonClicked", "buttonId": "a"}, {"step": "board", "overlay": "Board"},
      {"event": "NextButtonClicked"}, {"step": "catch", "overlay": "Catcher"}, {"event": "NextButtonClicked"}]})");
  // at() throws when the name is not visible, so false means covered and not missing.
  const auto reaches = [this](std::string_view name) { return player.TapPoint(player.Find(name).at(0)).has_value(); };

  TutorialEvents::DungeonUnlocked.SendEvent();
  RunSeconds(2);
  EXPECT_FALSE(reaches("Upgrade"));
  // The overlay blocks what lies behind it, but its own button must still take touches.
  player.Tap("Next");
  ASSERT_EQ(Step(), "board");
  EXPECT_FALSE(reaches("Upgrade"));
  Click();
  // The third overlay lets touches through at its hole. "Upgrade" lies there and "Mines" does not,
  // so only the end of the step frees "Mines".
  EXPECT_TRUE(reaches("Upgrade"));
  EXPECT_FALSE(reaches("Mines"));
  Click();
  EXPECT_TRUE(reaches("Mines"));
}

TEST_F(TutorialServiceTest, AnOverlayIsFittedToANarrowScreenAndPlacedLate) {
  WriteAsset("Marker.json", R"({"name": "Marker", "ResizeForWorld": {},
      "SetWorldPosition": {"worldPosition": [3, 4, 0], "frameDelay": 2}})");
  StartWith(R"({"flowId": "lesson", "nodes": [
      {"event": "DungeonUnlocked"}, {"step": "one", "overlay": "Marker"}, {"event": "NextButtonClicked"}]})");
  // Set before the event, so that the overlay is created on the narrow screen.
  Screen::SetWindowSize({540, 1200});
  RunFrames();

  TutorialEvents::DungeonUnlocked.SendEvent();
  // Found without running a frame: the overlay is made, and its scale set, while the event is
  // being sent.
  const Ref<SceneObject> marker = Scene::Current().FindByName("Marker");
  EXPECT_NEAR(marker->LocalScale().x, 0.9875, 1e-4);
  // With a frameDelay of 2, the first frame leaves the marker at 0 and the second moves it to 3.
  RunFrames();
  EXPECT_NEAR(marker->LocalPosition().x, 0, 1e-3);
  RunFrames();
  EXPECT_NEAR(marker->Position().x, 3, 1e-3);
}

using TutorialEventsTest = HostTest;

TEST_F(TutorialEventsTest, ListenersRunNewestFirstAndMayRemoveEachOther) {
  using Listener = TutorialEventDispatcher::EventDispatchAction;
  std::vector<std::string> calls;
  const auto recording = [&calls](std::string name) {
    // The name is copied into the listener, because the parameter is gone when the listener is
    // called.
    return Listener([&calls, name](const std::string&, const TutorialEventData&) { calls.push_back(name); });
  };
  // Kept in a variable because the same listener is needed again to remove it.
  const Listener removed = recording("removed");
  TutorialEventDispatcher::AddAnyEventListener(recording("any"));
  TutorialEvents::StatUpgraded.AddListener(recording("other event"));
  TutorialEvents::OrderCompleted.AddListener(recording("oldest"));
  TutorialEvents::OrderCompleted.AddListener(removed);
  TutorialEvents::OrderCompleted.AddListener([&](const std::string&, const TutorialEventData&) {
    calls.push_back("newest");
    // Both changes are made in the middle of a dispatch. The removed listener, still to come in
    // the order, is not called, and the added one has to wait for a later event.
    TutorialEvents::OrderCompleted.RemoveListener(removed);
    TutorialEvents::OrderCompleted.AddListener(recording("added"));
  });

  TutorialEvents::OrderCompleted.SendEvent();
  // The listener for any event runs last although it was added first, and the one for StatUpgraded
  // stays silent.
  EXPECT_THAT(calls, ElementsAre("newest", "oldest", "any"));
}

}  // namespace
