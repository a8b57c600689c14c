/*
 * Tests the console without its window: registration of commands and properties, parsing and
 * conversion of a typed line, help, completion, quick access, aliases, history and log. Small fake
 * operations stand in for the game's and note their calls in one shared record. A test initializes
 * the console with chosen modules, executes lines, then compares that record and the log. Console
 * and record both outlive a single test, so the fixture resets the record before each one and
 * destroys the console after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/start.h"
#include "base/text.h"
#include "devtools/console/zarn_console.h"
#include "host/preferences.h"
#include "host/scene/component_registry.h"
#include "support/host/host_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// What the fake operations saw.
struct Calls {
  // One entry for each call of an operation that records, in order of execution.
  std::vector<std::string> lines;
  float scale = 1;
};
// The operations are plain functions without state of their own, so they share this one static
// object. It lives for the whole program, which is why the fixture has to reset it.
Calls& Seen() {
  static Calls calls;
  return calls;
}

void Add(const std::string& id, double amount) { Seen().lines.push_back(fmt::format("add {} {}", id, amount)); }
void Flag(bool value) { Seen().lines.push_back(value ? "flag on" : "flag off"); }
void Level(int32_t level) { Seen().lines.push_back(fmt::format("level {}", level)); }
// Throws a standard exception so that tests can find its type and message in the log.
void Fail() { throw std::runtime_error("out of ore"); }
// The bars show where one argument ends and the next begins, so a quoted text with blanks can be
// told from two arguments.
void Three(const std::string& a, const std::string& b, const std::string& c) {
  Seen().lines.push_back(a + "|" + b + "|" + c);
}
float Scale() { return Seen().scale; }
// Throws before it assigns, so a refused value leaves the old scale in place.
void SetScale(float scale) {
  if (scale < 0) throw std::invalid_argument("negative");
  Seen().scale = scale;
}
// A completer gets the text typed so far and returns what contains it. The letter "o" is in gold,
// iron and gem stone, so it returns all three, as an empty text does.
std::vector<std::string> Ores(const std::string& text) {
  std::vector<std::string> found;
  for (std::string id : {"gold", "iron", "gem stone"}) {
    if (Text::Contains(id, text)) found.push_back(id);
  }
  return found;
}

// Declares one example of each kind: commands, a command that is also in the quick access menu, an
// entry that is only there, completers and a property. The counts in the tests below depend on
// this list.
ConsoleModule GameModule() {
  ConsoleTypeDeclarations economy{.name = "Economy"};
  // The names belong to the function's parameters by position and appear in the usage text.
  economy.operations.push_back(
      ConsoleOperation::Of("Add", &Add).Command("add_currency").Parameters({"currencyId", "amount"}));
  economy.operations.push_back(ConsoleOperation::Of("Flag", &Flag).Command("skip_simulation").Parameters({"val"}));
  economy.operations.push_back(
      ConsoleOperation::Of("Level", &Level).Command("set_all_stat_level").Parameters({"level"}));
  economy.operations.push_back(ConsoleOperation::Of("Fail", &Fail).Command("fail").QuickAccess("Tools", 5));
  // Has no command id, so it can be reached from the menu but not typed, and is missing from the
  // list of commands.
  economy.operations.push_back(ConsoleOperation::Of("Level", &Level).QuickAccess("Tools", -1).Parameters({"level"}));
  economy.operations.push_back(
      ConsoleOperation::Of("Three", &Three).Command("generic").Parameters({"title", "text", "buttonText"}));
  // Tied to its command and parameter by name. It follows the registration of add_currency.
  economy.operations.push_back(ConsoleOperation::Completer("Ores", &Ores).Completes("add_currency", "currencyId"));
  // Registered in a later module: too late for this one's completer.
  economy.operations.push_back(ConsoleOperation::Completer("Ores", &Ores).Completes("later", "text"));
  economy.properties.push_back(ConsolePropertyDeclaration::Of("timescale", &Scale, &SetScale));
  return {.name = "Game", .types = {economy}};
}

// Holds the command that a completer in GameModule names. Placed after that module, it shows that
// a completer does not reach forward to a command registered later.
ConsoleModule LaterModule() {
  ConsoleTypeDeclarations later{.name = "Later"};
  later.operations.push_back(ConsoleOperation::Of("Print", &ZarnConsole::Print).Command("later").Parameters({"text"}));
  return {.name = "Later", .types = {later}};
}

class ConsoleTest : public HostTest {
 protected:
  ConsoleTest() {
    RegisterGameComponents(ComponentRegistry::Current());
    // Written before a test creates the console. The alias test overwrites it before its own
    // Initialize.
    WriteAsset("ZarnConsoleSettings.json", "{}");
    Seen() = {};
  }
  // The console is a singleton; without this the next test would meet the modules and history of
  // the last one.
  ~ConsoleTest() override { ZarnConsole::Destroy(); }

  ZarnConsole& Initialize(std::vector<ConsoleModule> modules = {GameModule(), ZarnConsole::Declarations()}) {
    ZarnConsole& console = ZarnConsole::Instance();
    console.Initialize(modules);
    // Drops what the log held so far, such as its header, so Output starts with the test's own
    // lines.
    ZarnConsole::Logger().Clear();
    return console;
  }
  // The log since the last call, a line an entry.
  std::vector<std::string> Output() {
    std::vector<std::string> lines = Text::Split(ZarnConsole::Logger().Content(), '\n');
    // The text ends with a line break, which leaves one empty piece after the split. Only that one
    // is removed; empty lines within the output stay.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    ZarnConsole::Logger().Clear();
    return lines;
  }
};

TEST_F(ConsoleTest, ConvertsArgumentsCultureNeutrally) {
  ZarnConsole& console = Initialize();
  struct Case {
    std::string line;
    std::string seen;
  };
  // The comma groups digits and is no decimal sign, so "1,5" is 15. Booleans ignore case, a
  // leading plus is accepted, and two blanks between arguments count as one gap.
  const std::vector<Case> cases = {
      {"add_currency gold 1e3", "add gold 1000"},  {"add_currency gold 1,5", "add gold 15"},
      {"add_currency gold -2.5", "add gold -2.5"}, {"skip_simulation true", "flag on"},
      {"skip_simulation TRUE", "flag on"},         {"skip_simulation False", "flag off"},
      {"set_all_stat_level  +7", "level 7"},       {R"(generic "A title" "the text" OK)", "A title|the text|OK"},
  };
  for (const Case& c : cases) {
    Seen().lines.clear();
    console.Execute(c.line);
    EXPECT_THAT(Seen().lines, ElementsAre(c.seen)) << c.line;
    // A command that succeeds adds nothing to the log but the echo of its line.
    EXPECT_THAT(Output(), ElementsAre("] " + c.line)) << c.line;
  }
}

TEST_F(ConsoleTest, RefusesWhatDoesNotConvertAndShowsTheUsage) {
  ZarnConsole& console = Initialize();
  // Each line fails for its own reason: 1 is no boolean, 99999999999 exceeds 32 bits, +-7 has two
  // signs, ten is no number, 1e999 overflows a double, and nan is refused although it is a
  // floating-point value.
  for (std::string line : {"skip_simulation 1", "set_all_stat_level 99999999999", "set_all_stat_level +-7",
                           "add_currency gold ten", "add_currency gold 1e999", "add_currency gold nan"}) {
    console.Execute(line);
    const std::vector<std::string> output = Output();
    // Stops the test before the access to the second entry if there is none.
    ASSERT_GE(output.size(), 2u) << line;
    EXPECT_EQ(output[1], "<color=red>Invalid parameters</color>") << line;
  }
  // Conversion comes before the call, so none of the operations ran.
  EXPECT_TRUE(Seen().lines.empty());

  // A missing argument is treated like a bad one. The usage shows each parameter with its C++
  // type, and the description is empty because none was declared.
  console.Execute("add_currency gold");
  EXPECT_THAT(Output(), ElementsAre("] add_currency gold", "<color=red>Invalid parameters</color>",
                                    "Description: ", "Usage: add_currency <currencyId:std::string> <amount:double> "));
}

TEST_F(ConsoleTest, ReportsUnknownLinesAndFailuresAndStaysUsable) {
  ZarnConsole& console = Initialize();
  // A line of blanks is echoed as a bare bracket and is not an error.
  console.Execute("   ");
  console.Execute("dig");
  console.Execute("fail");
  const std::vector<std::string> output = Output();
  // One line for the blank input, two for the unknown command and three for the failure: echo,
  // message and exception.
  ASSERT_EQ(output.size(), 6u);
  EXPECT_THAT(
      std::vector(output.begin(), output.begin() + 5),
      ElementsAre("]", "] dig", "<color=red>Invalid command</color>", "] fail", "<color=red>Execution failed</color>"));
  EXPECT_THAT(output[5], HasSubstr("runtime_error: out of ore"));

  console.Execute("skip_simulation true");
  EXPECT_THAT(Seen().lines, ElementsAre("flag on"));
}

TEST_F(ConsoleTest, ReadsAndWritesProperties) {
  ZarnConsole& console = Initialize();
  console.Execute("timescale");
  console.Execute("timescale 0.5");
  // Two values do not fit a property, so it is shown like a plain read and keeps 0.5.
  console.Execute("timescale 2 3");
  console.Execute("timescale -1");
  const std::vector<std::string> output = Output();
  // The entries after the seventh belong to the exception and are left out of the comparison.
  EXPECT_THAT(std::vector(output.begin(), output.begin() + 7),
              ElementsAre("] timescale", "timescale: 1", "] timescale 0.5", "] timescale 2 3", "timescale: 0.5",
                          "] timescale -1", "<color=red>Execution failed</color>"));
  EXPECT_EQ(Seen().scale, 0.5f);
}

TEST_F(ConsoleTest, HelpAndTheListOfCommands) {
  ZarnConsole& console = Initialize();
  console.Execute("help help");
  console.Execute("help nothing");
  EXPECT_THAT(Output(),
              ElementsAre("] help help", "Description: Command to provide more information about other commands.",
                          "Usage: help <cmd:std::string> ", "cmd: Command ID", "", "] help nothing",
                          "<color=red>Cannot find command 'nothing'</color>"));

  ZarnConsole::CmdList();
  const std::vector<std::string> lines = Output();
  // The five commands and the property of GameModule plus five commands of the console itself. The
  // entry that is only in the menu does not count.
  ASSERT_EQ(lines.size(), 11u);
  const int width = console.MaxIdLength();
  // The longest id is set_all_stat_level with 18 characters. Shorter ids are padded to that width,
  // so the colons line up.
  EXPECT_EQ(width, 18);
  EXPECT_EQ(lines[0], "add_currency       : cmd");
  // The property comes after the commands and shows its current value instead of "cmd".
  EXPECT_EQ(lines[10], "timescale          : 1");
}

TEST_F(ConsoleTest, CompletesCommandsAndParametersFromItsOwnModuleOn) {
  ZarnConsole& console = Initialize({GameModule(), LaterModule(), ZarnConsole::Declarations()});
  EXPECT_THAT(console.GetCommands("add"), ElementsAre("add_currency"));
  EXPECT_THAT(console.GetCommands("time"), ElementsAre("timescale"));
  // An empty text matches everything: the eleven entries of the list test plus "later".
  EXPECT_EQ(console.GetCommands("").size(), 12u);
  EXPECT_THAT(*console.GetParameterAutoComplete("add_currency", 0, ""), ElementsAre("gold", "iron", "gem stone"));
  EXPECT_THAT(*console.GetParameterAutoComplete("add_currency", 0, "o"), ElementsAre("gold", "iron", "gem stone"));
  // No value means that there is nothing to complete with: a parameter without a completer, an
  // index past the last parameter, a completer that came too early, or an unknown command.
  EXPECT_EQ(console.GetParameterAutoComplete("add_currency", 1, ""), std::nullopt);
  EXPECT_EQ(console.GetParameterAutoComplete("add_currency", 2, ""), std::nullopt);
  EXPECT_EQ(console.GetParameterAutoComplete("later", 0, ""), std::nullopt);
  EXPECT_EQ(console.GetParameterAutoComplete("nothing", 0, ""), std::nullopt);
  // The console completes the argument of help with command ids.
  EXPECT_THAT(*console.GetParameterAutoComplete("help", 0, "clear"), ElementsAre("clear_history", "clear"));
}

TEST_F(ConsoleTest, ARepeatedIdStopsTheStart) {
  // The same module twice repeats its ids across modules; the second case repeats them inside one
  // module.
  EXPECT_THROW(ZarnConsole::Instance().Initialize({GameModule(), GameModule()}), std::invalid_argument);
  // The console that threw still exists and has to go before the next try.
  ZarnConsole::Destroy();
  ConsoleModule twice = LaterModule();
  twice.types.push_back(twice.types[0]);
  EXPECT_THROW(ZarnConsole::Instance().Initialize({twice}), std::invalid_argument);
  // The exception leaves the console uninitialized, not half usable with the ids that came before
  // the repeated one.
  EXPECT_FALSE(ZarnConsole::Instance().IsInitialized());
}

TEST_F(ConsoleTest, QuickAccessSortsByPriorityAndReportsFailures) {
  ZarnConsole& console = Initialize();
  EXPECT_THAT(console.GetQuickAccessCategories(), ElementsAre("Tools"));
  // Returns a pointer, which is null for an unknown category, as checked below.
  const std::vector<ZarnConsole::QuickAccess>& tools = *console.GetQuickAccesses("Tools");
  ASSERT_EQ(tools.size(), 2u);
  // Lower priorities come first: Level with -1 stands before Fail with 5, although Fail was
  // declared earlier.
  EXPECT_EQ(tools[0].Name(), "Level");
  EXPECT_EQ(tools[1].Name(), "Fail");
  EXPECT_EQ(console.GetQuickAccesses("Nothing"), nullptr);

  // The first needs a parameter that a tap cannot give.
  console.ExecuteQuickAccess("Tools", 0);
  console.ExecuteQuickAccess("Tools", 1);
  console.ExecuteQuickAccess("Tools", 2);
  console.ExecuteQuickAccess("Nothing", 0);
  const std::vector<std::string> output = Output();
  // Two lines for each of the two failures. The index past the end and the unknown category add
  // nothing.
  ASSERT_EQ(output.size(), 4u);
  EXPECT_EQ(output[0], "<color=red>Execution failed</color>");
  EXPECT_THAT(output[3], HasSubstr("out of ore"));
  EXPECT_TRUE(Seen().lines.empty());
}

TEST_F(ConsoleTest, AliasesRunTheirLineAndOneThatCallsItselfFails) {
  WriteAsset("ZarnConsoleSettings.json", R"({"commandAliases": [
    {"name": "Rich", "command": "add_currency gold 5", "aliasCommand": "rich", "category": "Economy"},
    {"name": "Loop", "command": "loop", "aliasCommand": "loop", "category": ""}
  ]})");
  ZarnConsole& console = Initialize();
  // Categories of declared operations come before those of aliases, and an empty category is
  // listed as Default.
  EXPECT_THAT(console.GetQuickAccessCategories(), ElementsAre("Tools", "Economy", "Default"));

  console.Execute("rich");
  EXPECT_THAT(Seen().lines, ElementsAre("add gold 5"));
  EXPECT_THAT(Output(), ElementsAre("] rich", "] add_currency gold 5"));
  // The history is newest first, so the alias was recorded after the line it ran.
  EXPECT_THAT(console.GetHistory(), ElementsAre("rich", "add_currency gold 5"));

  console.ExecuteQuickAccess("Economy", 0);
  EXPECT_EQ(Seen().lines.size(), 2u);
  Output();

  console.Execute("loop");
  const std::vector<std::string> output = Output();
  // The alias is echoed, runs its own line, which is echoed too, and is stopped there; then come
  // the message and the exception.
  ASSERT_EQ(output.size(), 4u);
  EXPECT_EQ(output[2], "<color=red>Execution failed</color>");
  EXPECT_THAT(output[3], HasSubstr("runs itself"));
  // The failed loop must not leave a mark that blocks other aliases.
  console.Execute("rich");
  EXPECT_EQ(Seen().lines.size(), 3u);
}

TEST_F(ConsoleTest, TheHistoryKeepsTwentyDistinctTrimmedLinesNewestFirst) {
  ZarnConsole& console = Initialize();
  console.Execute("help cmdlist");
  console.Execute("  help cmdlist  ");
  console.Execute("help cmdlist");
  // The three lines are equal once trimmed and count as one.
  EXPECT_THAT(console.GetHistory(), ElementsAre("help cmdlist"));

  // With the help line these make 22 distinct lines. Twenty are kept, so the help line and "print
  // 0" drop out and "print 1" is the oldest.
  for (int i = 0; i < 21; ++i) console.Execute(fmt::format("print {}", i));
  ASSERT_EQ(console.GetHistory().size(), 20u);
  EXPECT_EQ(console.GetHistory().front(), "print 20");
  EXPECT_EQ(console.GetHistory().back(), "print 1");
  // The first 23 characters reach just past the second entry, enough to show a JSON array with the
  // newest line first.
  EXPECT_EQ(Preferences::GetString("zarn_console_history").substr(0, 23), R"(["print 20","print 19",)");

  // The stored history outlives the console, but not a clearing.
  ZarnConsole::Destroy();
  EXPECT_EQ(Initialize().GetHistory().size(), 20u);
  ZarnConsole::ClearCommandHistory();
  EXPECT_TRUE(ZarnConsole::Instance().GetHistory().empty());
  EXPECT_EQ(Preferences::GetString("zarn_console_history"), "[]");
  // The command itself is the first line of the new history.
  ZarnConsole::Instance().Execute("clear_history");
  EXPECT_THAT(ZarnConsole::Instance().GetHistory(), ElementsAre("clear_history"));
}

TEST_F(ConsoleTest, ADamagedHistoryIsLoggedAndStartsEmpty) {
  // No JSON at all, an object instead of an array, and an array with a number in it. In the last
  // case the valid "ok" is dropped too.
  for (std::string stored : {"{not json", R"({"a": 1})", R"(["ok", 3])"}) {
    Preferences::SetString("zarn_console_history", stored);
    EXPECT_TRUE(Initialize().GetHistory().empty()) << stored;
    EXPECT_EQ(TakeLog(LogType::Error).size(), 1u) << stored;
    // The next value is read only by a new console, as the history is loaded when it is set up.
    ZarnConsole::Destroy();
  }
}

TEST_F(ConsoleTest, TheLogStartsWithAHeaderAndMirrorsOnlyErrorsByDefault) {
  // Read without initializing the console, so the header is in the log before any module is
  // registered.
  const std::string header = ZarnConsole::Logger().Content();
  EXPECT_EQ(header.substr(0, 3), "\n\n\n");
  EXPECT_THAT(header, HasSubstr("<b><color=#ED184A>Zarn Console v1.1.2</color></b>\n"));
  EXPECT_THAT(header, HasSubstr("type 'help <cmd>' to see info about <cmd>\n\n"));

  ZarnConsole::Logger().Clear();
  Log::Info("calm");
  Log::Warning("careful");
  Log::Error("broken");
  TakeLog(LogType::Error);
  const std::string mirrored = ZarnConsole::Logger().Content();
  EXPECT_THAT(mirrored, testing::StartsWith("<color=red>[Host] ["));
  EXPECT_THAT(mirrored, HasSubstr("]\nbroken\n"));
  EXPECT_THAT(mirrored, testing::Not(HasSubstr("careful")));
  EXPECT_THAT(mirrored, testing::Not(HasSubstr("calm")));
  EXPECT_TRUE(ZarnConsole::Logger().IsLogLevel(ZarnConsoleSettings::Error));
  // Asking for two levels at once is not satisfied by errors alone.
  EXPECT_FALSE(ZarnConsole::Logger().IsLogLevel(ZarnConsoleSettings::Error | ZarnConsoleSettings::Warning));
}

}  // namespace
