/*
 * Gathers the console declarations of the game's classes into one module and starts the two
 * developer tools. StartDeveloperTools fills and initializes the snapshot tool first, then joins
 * the console to the game's output and gives it the modules from ConsoleModules.
 */
#include "app/developer_tools.h"

#include "core/game.h"
#include "core/game_extensions.h"
#include "core/save/contexts_snapshot.h"
#include "core/save/save_service.h"
#include "devtools/console/zarn_console.h"
#include "devtools/debug_overlay.h"
#include "devtools/snapshot/zarn_snapshot.h"
#include "dungeon/run/dungeon_extensions.h"
#include "framework/utils/console_declarations.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "meta/stats/stat_extensions.h"
#include "meta/training/training_extensions.h"
#include "tutorial/tutorial_service.h"
#include "ui/kit/safe_area.h"
#include "ui/popups/meta_popups.h"
#include "ui/popups/shop_popups.h"

namespace {

// Small preferences worth seeing beside a report; the save itself is in the entity part.
const std::vector<std::string> kReportedPreferences = {"zarn_console_history", "last_snapshot_path",
                                                       "tutorial_disabled"};

}  // namespace

// A class with console declarations of its own reaches the console only if it is listed in the
// game module here.
std::vector<ConsoleModule> ConsoleModules() {
  ConsoleModule game{.name = "Deephaul",
                     .types = {DebugOverlay::Declarations(), CurrencyExtensions::ConsoleDeclarations(),
                               DungeonExtensions::ConsoleDeclarations(), StatExtensions::ConsoleDeclarations(),
                               Game::ConsoleDeclarations(), TrainingExtensions::ConsoleDeclarations(),
                               SaveService::ConsoleDeclarations(), RewardHelper::ConsoleDeclarations(),
                               TutorialService::ConsoleDeclarations(), GenericPopup::ConsoleDeclarations(),
                               ShopPopup::ConsoleDeclarations(), GameExtensions::ConsoleDeclarations(),
                               SafeArea::ConsoleDeclarations()}};
  // An initializer list copies its elements, so `game` is copied into the result.
  return {game, ZarnConsole::Declarations(), ZarnSnapshot::Declarations()};
}

// A second call would hand the snapshot instance another set of parts and writers.
void StartDeveloperTools() {
  ZarnSnapshot& snapshot = ZarnSnapshot::Instance();
  // The log part keeps what comes after it, so it comes first.
  snapshot.AddSnapshot(std::make_shared<LogSnapshot>());
  snapshot.AddSnapshot(std::make_shared<AppSnapshot>());
  // Only the preferences named in kReportedPreferences are passed on, so a further key has to be
  // added there.
  snapshot.AddSnapshot(std::make_shared<PreferencesSnapshot>(kReportedPreferences));
  snapshot.AddSnapshot(std::make_shared<ScreenshotSnapshot>());
  snapshot.AddSnapshot(std::make_shared<ContextsSnapshot>());
  snapshot.AddWriter(std::make_shared<ShareSheetSnapshotWriter>());
  // Comes once the parts and the writer have all been added.
  snapshot.Initialize();

  // From here on, a line written to ConsoleOutput goes to the console's logger, so the code that
  // prints it need not know the console.
  ConsoleOutput::SetSink([](const std::string& line) { ZarnConsole::Logger().Log(line); });
  ZarnConsole::Instance().Initialize(ConsoleModules());
}
