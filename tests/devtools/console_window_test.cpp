/*
 * Drives the developer tools through the running game as a player would, with keys, taps and typed
 * text. Most tests start the game with the developer flag, open the console, then compare the
 * field, the completion list, the log and the game's own state. Input takes effect over frames, so
 * a few are run before the result is read. The last tests turn to two helpers of these tools, the
 * pooled list and the profile popup, which are put into the scene directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "core/game.h"
#include "devtools/console/console_view.h"
#include "devtools/console/zarn_console.h"
#include "devtools/profile_tool_popup.h"
#include "devtools/snapshot/zarn_snapshot.h"
#include "ecs/meta.h"
#include "host/scene/object_template.h"
#include "host/time.h"
#include "host/widgets/controls.h"
#include "host/widgets/text_input.h"
#include "support/game/game_test.h"
#include "support/host/player.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ConsoleWindowTest : public GameTest {
 protected:
  // The tools are there only with this flag, which has to be set before Start. One test takes it
  // back to show that they stay away.
  ConsoleWindowTest() { startOptions.dev = true; }

  // Throws instead of asserting because it returns a reference, and a fatal assertion works only
  // in a function that returns void. A caller therefore gets a view that is active.
  ZarnConsoleView& OpenConsole() {
    player.PressKey(Key::BackQuote);
    player.RunFrames(2);
    ZarnConsoleView* view = ZarnConsole::Instance().View();
    if (!view || !view->IsActive()) throw std::runtime_error("The console did not open");
    return *view;
  }
  std::vector<std::string> Completions(ZarnConsoleView& view) {
    std::vector<std::string> texts;
    // A hidden list counts as empty, whatever entries it still holds.
    if (!view.autoCompleteLayout->IsShown()) return texts;
    for (AutoCompleteElement* entry : view.autoCompleteLayout->Entries()) texts.push_back(entry->Text());
    return texts;
  }
  std::vector<std::string> Output() {
    std::vector<std::string> lines = Text::Split(ZarnConsole::Logger().Content(), '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    // Clears the log after reading, so the next call returns only what came since.
    ZarnConsole::Logger().Clear();
    return lines;
  }

  Player player;
};

TEST_F(ConsoleWindowTest, WithoutTheFlagNeitherToolIsThere) {
  startOptions.dev = false;
  Start();
  player.PressKey(Key::BackQuote);
  player.RunFrames(2);
  // The key had its chance to open the console, and still none was created.
  EXPECT_FALSE(ZarnConsole::Exists());
  EXPECT_FALSE(ZarnSnapshot::Exists());
  EXPECT_FALSE(player.Sees("ZarnConsoleTrigger"));
}

TEST_F(ConsoleWindowTest, ThreeQuickTapsOpenTheConsoleAndASlowThirdDoesNot) {
  Start();
  player.Tap("ZarnConsoleTrigger/Button");
  player.Tap("ZarnConsoleTrigger/Button");
  // Makes the third tap too late for the first two. It then counts as the first of a new series,
  // so the two taps after the check complete three and open the console.
  player.Wait(0.6);
  player.Tap("ZarnConsoleTrigger/Button");
  EXPECT_FALSE(player.Sees("ZarnConsole"));
  player.Tap("ZarnConsoleTrigger/Button");
  player.Tap("ZarnConsoleTrigger/Button");
  player.RunFrames(2);
  EXPECT_TRUE(player.Sees("ZarnConsole"));
  EXPECT_TRUE(player.Reads("Zarn Console v1.1.2"));

  player.Tap("ZarnConsole/Body/Close");
  player.RunFrames(2);
  EXPECT_FALSE(player.Sees("ZarnConsole"));
}

// The trigger stands above every screen, so in a corner it must leave the game's own buttons their middle.
TEST_F(ConsoleWindowTest, TheTriggerLeavesTheHomeScreenButtonsTheirTaps) {
  Start();
  // Put away first, so that it is not what covers a button. There may be no such window.
  if (SnapshotErrorOccuredWindow* toast = ZarnSnapshot::Instance().ErrorWindow()) toast->Hide();
  player.Wait(2);
  int buttons = 0;
  for (const Sighting& seen : player.Look()) {
    // Only buttons matter here, and those of the trigger itself are left out.
    if (!seen.object->FindComponent<Button>() || seen.object->Path().starts_with("ZarnConsoleTrigger")) continue;
    ++buttons;
    EXPECT_TRUE(player.TapPoint(seen)) << seen.object->Path() << " is covered";
  }
  // Without this the loop would also pass on a screen where it found no buttons.
  EXPECT_GT(buttons, 5);
  player.Tap("Settings");
  EXPECT_TRUE(player.WaitUntil([this] { return player.Reads("SETTINGS"); }, 2));
}

TEST_F(ConsoleWindowTest, TypingCompletesCommandsAndParametersAndRunsTheLine) {
  Start();
  ZarnConsoleView& view = OpenConsole();
  // Taken before the command, as the starting balance is not fixed here.
  const double gold = Meta("gold").currency().amount;

  player.Type("add");
  player.RunFrames(2);
  EXPECT_THAT(Completions(view), ElementsAre("add_currency"));
  player.Tap("add_currency");
  player.RunFrames(2);
  // Choosing an entry completes the word and adds a blank, which moves the completion on to the
  // next parameter.
  EXPECT_EQ(view.inputField->Text(), "add_currency ");
  // A blank after the command asks for every value of its first parameter.
  const std::vector<std::string> currencies = Completions(view);
  EXPECT_THAT(currencies, testing::Contains("gold"));

  player.Type("go");
  player.RunFrames(2);
  EXPECT_EQ(view.inputField->Text(), "add_currency go");
  // "go" fits both ids, so the choice is still open.
  EXPECT_THAT(Completions(view), ElementsAre("gold", "golden_key"));
  player.Tap("gold");
  player.RunFrames(2);
  EXPECT_EQ(view.inputField->Text(), "add_currency gold ");
  // The amount has no completer, so the list goes away.
  EXPECT_TRUE(Completions(view).empty());

  player.Type("1e3");
  player.PressKey(Key::Return);
  player.RunFrames(2);
  // The typed 1e3 is converted to a number and adds 1000.
  EXPECT_EQ(Meta("gold").currency().amount, gold + 1000);
  EXPECT_EQ(view.inputField->Text(), "");
  // The field keeps the focus after the line has run, so the next key goes to it without a tap.
  EXPECT_TRUE(view.inputField->IsFocused());

  // Up in the empty field shows the history.
  player.PressKey(Key::UpArrow);
  player.RunFrames(2);
  EXPECT_THAT(Completions(view), ElementsAre("add_currency gold 1e3"));
}

// A completer that fails is reported for the change that asked, not again in every frame after it.
TEST_F(ConsoleWindowTest, AFailingCompleterIsReportedOnceForEachChange) {
  Start();
  // Made again while the first console's trigger is still in the scene, waiting for the frame's end.
  ZarnConsole::Destroy();
  // A static variable can be used by a lambda that captures nothing. It is set to 0 again below
  // because its first value is given only once per process.
  static int asked = 0;
  asked = 0;
  ConsoleTypeDeclarations broken{.name = "Broken"};
  broken.operations.push_back(ConsoleOperation::Of("Print", &ZarnConsole::Print).Command("dig").Parameters({"text"}));
  broken.operations.push_back(ConsoleOperation::Completer("Fails", [](const std::string&) -> std::vector<std::string> {
                                ++asked;
                                throw std::runtime_error("the seam ran dry");
                              }).Completes("dig", "text"));
  // Only this module is registered, so "dig" is the one command and its completer is bound to
  // fail.
  ZarnConsole::Instance().Initialize({{.name = "Game", .types = {broken}}});
  ZarnConsoleView& view = OpenConsole();

  player.Type("dig ");
  player.RunFrames(10);
  // The typing may ask more than once, so the count is taken after it has settled. Ten more frames
  // without a change must not raise it.
  const int afterTyping = asked;
  EXPECT_GE(afterTyping, 1);
  player.RunFrames(10);
  EXPECT_EQ(asked, afterTyping);
  EXPECT_FALSE(TakeLog(LogType::Exception).empty());

  // The console is still there for the line itself.
  player.Type("x");
  player.PressKey(Key::Return);
  player.RunFrames(2);
  EXPECT_EQ(view.inputField->Text(), "");
  EXPECT_THAT(Output(), testing::Contains("] dig x"));
  // The typed "x" was another change that could ask the completer, so its exceptions are taken
  // from the log too.
  TakeLog(LogType::Exception);
}

TEST_F(ConsoleWindowTest, TheCompletionListShowsFourAtATime) {
  Start();
  ZarnConsoleView& view = OpenConsole();
  AutoCompleteLayoutView& list = *view.autoCompleteLayout;
  std::vector<std::string> chosen;
  list.OnElementSelected.Add([&chosen](AutoCompleteLayoutView&, const std::string& text) { chosen.push_back(text); });
  auto candidates = std::make_shared<std::vector<std::string>>();
  // Nine candidates make pages of four, four and one. Dots at the end lead on and dots at the
  // front lead back, so the middle page shows both.
  for (int i = 1; i <= 9; ++i) candidates->push_back(fmt::format("c{}", i));
  list.SetElements(candidates, 0, 0);
  ASSERT_THAT(Completions(view), ElementsAre("c1", "c2", "c3", "c4", "..."));
  list.Entries().back()->Selected();
  ASSERT_THAT(Completions(view), ElementsAre("...", "c5", "c6", "c7", "c8", "..."));
  list.Entries().back()->Selected();
  ASSERT_THAT(Completions(view), ElementsAre("...", "c9"));
  list.Entries().front()->Selected();
  ASSERT_THAT(Completions(view), ElementsAre("...", "c5", "c6", "c7", "c8", "..."));
  // Turning pages goes through the same entries but must not be reported as a choice.
  EXPECT_TRUE(chosen.empty());

  // A choice goes into the field, and the window hides the list.
  list.Entries()[1]->Selected();
  EXPECT_THAT(chosen, ElementsAre("c5"));
  EXPECT_EQ(view.inputField->Text(), "c5");
  EXPECT_FALSE(list.IsShown());
}

TEST_F(ConsoleWindowTest, TheQuickAccessMenuRunsAnEntryOfTheChosenCategory) {
  Start();
  OpenConsole();
  player.Tap("QUICK");
  player.RunFrames(2);
  // The menu takes the place of the console's body until it is closed.
  EXPECT_FALSE(player.Sees("ZarnConsole/Body"));
  EXPECT_TRUE(player.Sees("Economy"));
  EXPECT_TRUE(player.Sees("Open"));
  const double gold = Meta("gold").currency().amount;
  player.Tap("Economy");
  player.Tap("Rich");
  player.RunFrames(2);
  // The entry runs with the tap, without a line being typed.
  EXPECT_EQ(Meta("gold").currency().amount, gold + 100000);

  player.Tap("ZarnConsole/QuickAccess/Close");
  player.RunFrames(2);
  EXPECT_TRUE(player.Sees("ZarnConsole/Body"));
}

TEST_F(ConsoleWindowTest, TheGameCommandsAreAllListedAndRefuseWhatWouldHarmTheSave) {
  Start();
  ZarnConsole& console = ZarnConsole::Instance();
  // Called only to empty the log, so that the list below is alone in it.
  Output();
  ZarnConsole::CmdList();
  const std::vector<std::string> lines = Output();
  // 23 commands, two alias commands and the one property.
  ASSERT_EQ(lines.size(), 26u);
  // Commands take the places 0 to 22, the aliases 23 and 24, and the property 25. A new command
  // shifts these numbers.
  EXPECT_EQ(lines[0], "debug_overlay             : cmd");
  EXPECT_EQ(lines[22], "snapshot                  : cmd");
  EXPECT_EQ(lines[25], "timescale                 : 1");

  const std::string dungeon = metaContext().currentDungeon().id;
  console.Execute("set_dungeon nowhere");
  // An unknown id is refused with a message before the current dungeon is touched.
  EXPECT_EQ(metaContext().currentDungeon().id, dungeon);
  console.Execute("timescale -1");
  console.Execute("timescale nan");
  // This is beyond the range of a float. It fails in the conversion, like nan, while -1 converts
  // and is refused as a time scale; hence two lines about invalid parameters, not three.
  console.Execute("timescale 1e40");
  EXPECT_EQ(Time::Scale(), 1);
  const std::vector<std::string> output = Output();
  EXPECT_THAT(output, testing::Contains(HasSubstr("There is no dungeon \"nowhere\"")));
  EXPECT_THAT(output, testing::Contains(HasSubstr("is not a time scale")));
  EXPECT_EQ(std::count(output.begin(), output.end(), "<color=red>Invalid parameters</color>"), 2);

  console.Execute("timescale 0.5");
  EXPECT_EQ(Game::Timescale(), 0.5f);
  console.Execute("timescale 1");
  console.Execute("skip_simulation true");
  EXPECT_TRUE(metaContext().playerMetrics().data.skipSimulation);
}

TEST_F(ConsoleWindowTest, ThePooledListHandsBackElementsInTheOrderTheyReturned) {
  Start();
  SceneObject& holder =
      Spawn(R"({"name": "Holder", "UIListController": {"templates": ["Prefabs/Devtools/QuickAccessMethod"]}})");
  UIListController& list = *holder.FindComponent<UIListController>();
  std::vector<SceneObject*> made;
  list.CreateList(3, [&made](int, SceneObject& element) { made.push_back(&element); });
  std::vector<SceneObject*> pooled;
  list.ClearList([&pooled](SceneObject& element) { pooled.push_back(&element); });
  // Clearing returns the last element first. With three elements the pool gets the third, the
  // second and the first.
  EXPECT_THAT(pooled, ElementsAre(made[2], made[1], made[0]));
  std::vector<SceneObject*> again;
  list.CreateList(3, [&again](int, SceneObject& element) { again.push_back(&element); });
  // The same objects come back in the order in which they entered the pool, so none was created
  // anew and the first one made is now last.
  EXPECT_EQ(again, pooled);

  SceneObject& stranger = Spawn(R"({"name": "Stranger"})");
  // An object that the list did not make is refused with a warning, and the length stays 3.
  list.RemoveElement(stranger);
  EXPECT_EQ(TakeLog(LogType::Warning).size(), 1u);
  EXPECT_EQ(list.Length(), 3);
}

TEST_F(ConsoleWindowTest, TheProfilePopupRunsAnEntryAndClosesWhenItSaysSo) {
  Start();
  SceneObject& popup = ObjectTemplate::Load("Prefabs/Devtools/ProfileToolPopup").Instantiate();
  ProfileToolGenericPopup& question = *popup.FindComponent<ProfileToolGenericPopup>();
  int ran = 0;
  // An entry has a label, an action and a flag that says whether it closes the popup. "Yes" runs
  // and stays open; "No" has an empty action, which must be tolerated, and only closes.
  question.Show("Sure?", {{"Yes", [&ran] { ++ran; }, false}, {"No", {}, true}});
  player.RunFrames(2);
  EXPECT_TRUE(player.Reads("Sure?"));
  player.Tap("Yes");
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(popup.IsActive());
  player.Tap("No");
  EXPECT_FALSE(popup.IsActive());

  // Showing it again reactivates the closed popup and replaces the entries, so the old ones must
  // be gone.
  question.Show("Again?", {{"Only", {}, true}});
  player.RunFrames(2);
  EXPECT_TRUE(player.Sees("Only"));
  EXPECT_FALSE(player.Sees("Yes"));
}

}  // namespace
