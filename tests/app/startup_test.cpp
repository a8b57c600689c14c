/*
 * Launches the whole game inside a test host and checks how a start proceeds, stops or fails. The
 * tests share one pattern: they prepare assets, records or permissions, call Launch or Start, let
 * virtual time run, and then read the scene, the log, the stored records and the failure text.
 * Restarting the host stands for a second run of the game on the same data folder, so what one
 * start stored decides how the next behaves. Launch can leave the game waiting at the consent
 * panel, while Start carries it past that point. The input must therefore be broken before the
 * launch that is to meet it.
 */
#include <sys/stat.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "base/text.h"
#include "core/game_services.h"
#include "framework/services/app_services.h"
#include "framework/services/consent/gdpr_menu.h"
#include "framework/services/consent/gdpr_service.h"
#include "framework/services/user/user_service.h"
#include "framework/services/vendors/outbox.h"
#include "host/files.h"
#include "host/scene/scene.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "ui/kit/splash_screen_view_model.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Reads the state of a start from outside: the panels from the live scene, the services from the
// log. The names gather over all starts in the log, so a test that starts twice has to clear it in
// between to see one start alone.
struct StartupTest : GameTest {
  // Gives false when the scene has no consent menu at all, so a false result does not prove that
  // the menu exists with its panel hidden. When there is a menu, the panel must be in it, as the
  // result of Find is used unchecked.
  static bool IsShown(const std::string& panel) {
    const std::vector<GdprMenu*> menus = Scene::Current().FindComponents<GdprMenu>();
    return !menus.empty() && menus[0]->Object().Find(panel)->IsActive();
  }

  std::vector<std::string> StartedServices() const {
    constexpr std::string_view kPrefix = "[ServiceLocator] Initialized => [";
    std::vector<std::string> names;
    for (const LogMessage& line : log) {
      // Cuts off the prefix and then the closing bracket: "[ServiceLocator] Initialized =>
      // [UserService]" becomes "UserService".
      if (line.text.starts_with(kPrefix)) names.push_back(Text::TrimEnd(line.text.substr(kPrefix.size()), "]"));
    }
    return names;
  }
};

TEST_F(StartupTest, WaitsAtTheConsentPanelAndQuitsThereWithoutSaving) {
  Launch();
  // Nobody answers the panel during this second, so the checks below show a start that waits there
  // and not one caught in passing.
  RunSeconds(1);
  EXPECT_TRUE(IsShown("Consent"));
  // GdprService is missing from the list because it counts as initialized after the answer;
  // everything listed after it in the next test waits with it.
  EXPECT_THAT(StartedServices(), ElementsAre("LifecycleService", "FirebaseService", "DatabaseService",
                                             "CorePersistenceService", "UserService"));
  EXPECT_FALSE(GameServices::IsInitialized());
  StopHost();
  // CorePersistenceService is already up at this point, so it is the stop at the panel that must
  // leave no record behind.
  EXPECT_FALSE(ReadRecord("core_persistence"));
}

// Each service may use those before it while it starts, and is destroyed before them.
TEST_F(StartupTest, TheServicesStartInTheirOrder) {
  Start();
  // ElementsAre compares order and number, so a service that is added, dropped or moved fails here
  // until the list follows.
  EXPECT_THAT(
      StartedServices(),
      ElementsAre("LifecycleService", "FirebaseService", "DatabaseService", "CorePersistenceService", "UserService",
                  "GdprService", "AttService", "AnalyticsService", "AudioService", "NotificationService",
                  "CrashlyticsService", "RateService", "CrmService", "ForcedUpdateService", "ViewServiceWithPool",
                  "DataService", "TimeService", "SceneService", "SaveService", "ActionQueueService",
                  "StoreHandlerService", "EffectHandlerService", "NotificationHandlerService",
                  "AnalyticsHandlerService", "RateHandlerService", "TutorialService", "TutorialManager", "VFXService"));
}

TEST_F(StartupTest, ConsentAndIdentityAreAskedForAndMadeOnce) {
  Start();
  EXPECT_TRUE(AppServices::UserService().IsNewInstall());
  // Identity and install time are copied out before the restart, to be compared with what the
  // second start reads back.
  const std::string userId = AppServices::UserService().GetUserId();
  const DateTime installed = AppServices::UserService().GetInstallTime();
  // Lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12.
  EXPECT_THAT(userId, testing::MatchesRegex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}"));

  RestartHost(3600);
  // WasLogged below must judge the second start alone, without lines left by the first.
  log.clear();
  Launch();
  // With the consent stored, the test has no panel to answer and runs no time of its own before it
  // finds the game services up.
  EXPECT_FALSE(IsShown("Consent"));
  EXPECT_TRUE(GameServices::IsInitialized());
  EXPECT_FALSE(AppServices::UserService().IsNewInstall());
  EXPECT_EQ(AppServices::UserService().GetUserId(), userId);
  EXPECT_EQ(AppServices::UserService().GetInstallTime(), installed);

  // The check for a missing line means something only after the start has ended; made earlier, it
  // would pass because the step had not been reached.
  ASSERT_TRUE(RunUntil([this] { return HasStarted(); }));
  EXPECT_FALSE(WasLogged("Network is not reachable")) << "Only a new install asks for A/B tests";
}

TEST_F(StartupTest, OnlyThePrivacyPanelClosesAndDeletesAndItAsksFirst) {
  Player player;
  Launch();
  player.Until("Accept");
  // Accept, Terms and Privacy Policy, which the link test taps, make up the three, which leaves no
  // room for closing or deleting on the consent panel.
  EXPECT_EQ(player.ReachableControls().size(), 3u);
  RestartHost();
  Start();
  player.Wait(1);

  AppServices::Gdpr().ShowPrivacy();
  // The first round declines the question and closes the panel, which must neither quit the game
  // nor leave the panel open. The second round confirms it.
  player.Tap("Delete My Data");
  player.Tap("Keep");
  player.Tap("Privacy/Close");
  EXPECT_FALSE(IsShown("Privacy") || Application::IsQuitRequested());

  AppServices::Gdpr().ShowPrivacy();
  player.Tap("Delete My Data");
  // Erasing quits the application in the middle of the tap, so the player cannot finish its move
  // and throws. The exception is the expected outcome here, and the record is looked up
  // afterwards.
  EXPECT_THAT([&] { player.Tap("Erase"); }, testing::ThrowsMessage<PlayError>(HasSubstr("has quit")));
  EXPECT_FALSE(ReadRecord("tutorial"));
}

TEST_F(StartupTest, ALinkOpensItsPageOrSaysThatThereIsNone) {
  // Gives a privacy link but none for the terms, so one start covers both outcomes. It has to be
  // written before Launch to be the settings that the start works with.
  WriteAsset("ZarnGdprSettings.json",
             R"({"menu": "Prefabs/Framework/GdprMenu", "privacyLink": "https://policy.test"})");
  Player player;
  Launch();
  player.Until("Accept");
  player.Tap("Terms");
  EXPECT_TRUE(player.Reads("not available"));
  player.Tap("Privacy Policy");
  EXPECT_TRUE(WasLogged("Opening https://policy.test"));
  // The notice raised by the Terms button must be gone again once a link has opened.
  EXPECT_FALSE(player.Reads("not available"));
}

// A refusal does not hold up the start, but it is not taken as a final answer: the next launch
// shows the panel again and still counts as a new install, unlike the launch after an accepted
// consent.
TEST_F(StartupTest, RefusedConsentLetsTheGameStartAndIsAskedForAgain) {
  Launch();
  AppServices::Gdpr().SetConsent(false);
  ASSERT_TRUE(RunUntil([this] { return HasStarted(); }));
  RestartHost();
  Launch();
  EXPECT_TRUE(IsShown("Consent"));
  EXPECT_TRUE(AppServices::UserService().IsNewInstall());
}

TEST_F(StartupTest, TheSplashFollowsTheStatesAndThenGoes) {
  Launch();
  SplashScreenViewModel& splash = *Scene::Current().FindComponents<SplashScreenViewModel>().at(0);
  // Seeded with the present state, because Launch has moved the splash on before the handler below
  // is attached and that change would be missed. Being a set, it tells which states were reached,
  // not in what order or how often.
  std::set<int> reached{static_cast<int>(splash.Current())};
  splash.PropertyChanged.Add([&](auto&, const auto&) { reached.insert(static_cast<int>(splash.Current())); });

  AcceptConsent();
  // The splash is switched off and not destroyed, which is why its object can still be asked here
  // and its maximum read below.
  EXPECT_TRUE(RunUntil([&] { return !splash.Object().IsActive(); }));
  EXPECT_THAT(reached, ElementsAre(2, 3, 4, 5, 6, 7, 8));
  // The highest state reached equals the maximum, so the progress ends full.
  EXPECT_EQ(splash.Max(), 8);
}

TEST_F(StartupTest, TheLoadFunnelIsSentInOrderOnceTheServicesAreUp) {
  Start();
  // Gives the events some frames to reach the outbox file, which is read straight from disk below.
  RunFrames(10);
  const std::string sent = Files::Read(Outbox::FileOf("bytebrew")).value();
  size_t position = 0;
  for (const char* step :
       {"InitializeAppStartupState", "InitializeAppServicesStartupState", "InitializeGameServicesStartupState",
        "LoadUISceneStartupState", "LoadConfigDataStartupState", "LoadSaveDataStartupState",
        "LoadPlayerDataStartupState", "InitializationCompleted"}) {
    // Each search begins where the last match was found, so a step written before its predecessor
    // is not found. Starting on the match itself does no harm, since no name in the list is
    // contained in the next.
    position = sent.find(step, position);
    // Has to end the test on a miss, or npos would become the starting point of the next search.
    ASSERT_NE(position, std::string::npos) << step;
  }
  EXPECT_THAT(sent, testing::Not(HasSubstr("StartGameStartupState")));
}

// Describes one thing that is broken before a start and the words its failure must contain. Which
// pointers are set decides how the test applies it: text goes into the asset or the record named
// beside it, or into the configuration when it stands alone. With no input set at all, the
// database file itself is overwritten.
struct BadInput {
  // Becomes the last part of the test's name, so it must be unique within its suite and made of
  // letters, digits and underscores.
  const char* name;
  // What the message must name.
  const char* culprit;
  const char* asset = nullptr;
  const char* record = nullptr;
  const char* text = nullptr;
  // Run on the database.
  const char* sql = nullptr;
  // In the data folder, or the folder itself when empty: made read-only for the start.
  const char* readOnly = nullptr;
};

// Takes the write permissions from a file or folder for as long as it lives.
class WriteProtected {
 public:
  // The parameter is moved from first, so the permissions have to be read through the member of
  // the same name. Without "this->" the emptied parameter would be asked.
  explicit WriteProtected(std::filesystem::path path)
      : path(std::move(path)), before(std::filesystem::status(this->path).permissions()) {
    using std::filesystem::perms;
    // Clears the write bits and leaves the others, so a file stays readable and a folder can still
    // be entered, while no journal can be created in it.
    std::filesystem::permissions(this->path, perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
  }
  // A copy would give the permissions back at its own end, while the original still counts on them
  // being gone.
  WriteProtected(const WriteProtected&) = delete;
  ~WriteProtected() { std::filesystem::permissions(path, before); }

 private:
  // Must stay declared before the permissions, which are initialized from it.
  std::filesystem::path path;
  std::filesystem::perms before;
};

struct BadInputTest : GameTest, testing::WithParamInterface<BadInput> {};

// A good start first creates the database and its records, then one input is broken and the game
// started twice on it. Both starts must quit with the same single message and leave each byte of
// the database alone.
TEST_P(BadInputTest, EndsWithOneMessageAndLeavesTheDatabaseAsItWas) {
  const BadInput& input = GetParam();
  Start();
  RestartHost();
  // Asset and record come before text because they set text too; tested first, text would send
  // their cases to the configuration.
  if (input.asset) {
    WriteAsset(input.asset, input.text);
  } else if (input.record) {
    WriteRecord(input.record, input.text);
  } else if (input.text) {
    PatchConfig(input.text);
  } else if (input.sql) {
    SQLite::Database(DatabaseFile().string(), SQLite::OPEN_READWRITE).exec(input.sql);
  } else if (input.readOnly) {
  } else {
    // A file of question marks lacks the header that SQLite expects, so it is not taken for a
    // database.
    dataFolder.Write("gameDB", std::string(4096, '?'));
  }
  // Taken after the damage is done, so the comparison covers what the failing starts write and not
  // the damage itself.
  const std::string before = Files::Read(DatabaseFile()).value();

  // After a slow start the game is running, and saving is on, before the player has been loaded in full.
  for (const double slowness : {0, 10}) {
    log.clear();
    // The skip comes before Launch, so the start finds the time already gone: none in the first
    // pass, 10 seconds in the second.
    host->SkipVirtualTime(slowness);
    std::optional<WriteProtected> writeProtected;
    std::optional<HeldToPermissions> held;
    if (input.readOnly) {
      writeProtected.emplace(dataFolder.Path() / input.readOnly);
      held.emplace();
    }
    Launch();
    ASSERT_TRUE(RunUntil(Application::IsQuitRequested));
    // Read before the host is restarted. A quit without a failure gives an empty text, which then
    // fails the check for the culprit instead of throwing.
    const std::string failure = Application::Failure().value_or("");
    // Leaves time after the quit request for a late save or a second message, either of which the
    // checks below would catch.
    RunSeconds(1);
    // Both end before the restart and the reading of the file, so the protection covers the
    // failing start and the second after it.
    held.reset();
    writeProtected.reset();
    RestartHost();

    EXPECT_THAT(failure, HasSubstr(input.culprit));
    // Exactly one error line, equal to the failure text, so the same fault reported twice fails as
    // well.
    EXPECT_THAT(TakeLog(LogType::Error), ElementsAre(failure));
    // Compared inside EXPECT_TRUE so that a difference does not print two whole database files.
    EXPECT_TRUE(Files::Read(DatabaseFile()) == before);
  }
}

// The positional entries follow the order name, culprit, asset, record, text. "Database" sets no
// input and so reaches the last branch. "CutRecord" breaks off inside a key and cannot be parsed,
// while "LateFault" is well-formed JSON with a text deep inside where another type belongs.
// "MissingFile" lists a data file that does not exist. "Hero", "Drone" and "Dungeon" have neither
// asset nor record, so their text patches the configuration.
INSTANTIATE_TEST_SUITE_P(
    , BadInputTest,
    testing::Values(BadInput{"Database", "gameDB"},
                    BadInput{.name = "TableWithoutDate",
                             .culprit = "gameDB: the table DatabaseItem has no column Date",
                             .sql = "alter table DatabaseItem drop column Date"},
                    BadInput{.name = "TableOfOtherTypes",
                             .culprit = "gameDB: the column DatabaseItem.Version is declared",
                             .sql = "create table Copy (Key varchar primary key not null, Data varchar, Date datetime, "
                                    "Version text); insert into Copy select * from DatabaseItem; "
                                    "drop table DatabaseItem; alter table Copy rename to DatabaseItem"},
                    BadInput{.name = "View",
                             .culprit = "gameDB: DatabaseItem is a view, not a table",
                             .sql = "alter table DatabaseItem rename to Rows; "
                                    "create view DatabaseItem as select * from Rows"},
                    BadInput{.name = "UniqueData",
                             .culprit = "gameDB: the table DatabaseItem allows one row only for each value of Data",
                             .sql = "create unique index Once on DatabaseItem (Data)"},
                    BadInput{"CutRecord", "meta_data", nullptr, "meta_data", R"({"playerLevel": 3, "curr)"},
                    BadInput{"LateFault", "meta_data", nullptr, "meta_data",
                             R"({"stats": [{"Level": {"value": "high"}}]})"},
                    BadInput{"TutorialRecord", "\"tutorial\"", nullptr, "tutorial", "[1"},
                    BadInput{"CoreRecord", "core_persistence", nullptr, "core_persistence", "[1]"},
                    BadInput{"CoreValue", "is_accepted", nullptr, "core_persistence", R"({"is_accepted": "perhaps"})"},
                    BadInput{"Index", "Data/Index", "Data/Index.json", nullptr, "{}"},
                    BadInput{"MissingFile", "Data/Lost", "Data/Index.json", nullptr, R"(["Lost"])"},
                    BadInput{"MalformedFile", "Data/Currencies", "Data/Currencies.json", nullptr, R"({"gold": 5})"},
                    BadInput{"Hero", "hero_1", nullptr, nullptr, R"({"hero_1": null})"},
                    BadInput{"Drone", "drone_1", nullptr, nullptr, R"({"drone_1": {"HeroConfig": null}})"},
                    BadInput{"Dungeon", "dungeon_1", nullptr, nullptr, R"({"dungeon_1": null})"}),
    [](const auto& info) { return info.param.name; });

// A save would fail on every try, so the start does not go on.
INSTANTIATE_TEST_SUITE_P(
    CannotBeWritten, BadInputTest,
    testing::Values(BadInput{.name = "File", .culprit = "gameDB: the file cannot be written", .readOnly = "gameDB"},
                    BadInput{.name = "Folder", .culprit = "gameDB-journal cannot be written", .readOnly = ""}),
    [](const auto& info) { return info.param.name; });

// A mistyped key stops the start with a message that names the field and what it should hold, and
// nothing that the game prints or writes shows a piece of the key, whatever its kind.
TEST_F(StartupTest, AMistypedKeyIsNamedButNeverShown) {
  // Every value below except "true" contains both halves, so a message that quotes just the part
  // before or after a separator is caught too.
  constexpr std::string_view kPieces[] = {"98765", "43210"};
  struct Case {
    const char* file;
    // Null where the value stands for the whole file.
    const char* field;
    // Raw JSON placed after the field's name, quotes included where the value is a text.
    const char* value;
    // Empty where the text cannot be parsed, and only the place is told.
    const char* found;
  };
  // The entries with an empty last text fall into two kinds. A bare line break inside a text, an x
  // between digits and an exponent far too large for a number fail at the value; a list or a text
  // in place of the whole object has no field to name.
  const Case cases[] = {
      {"ZarnBackendSettings.json", "crm_key", "9876543210987654321", "a number"},
      {"ZarnBackendSettings.json", "crm_key", "-98765.43210e3", "a number"},
      {"ZarnBackendSettings.json", "crm_key", "true", "true or false"},
      {"ZarnBackendSettings.json", "crm_key", R"(["98765", 43210])", "a list"},
      {"ZarnBackendSettings.json", "crm_key", R"({"98765": "43210"})", "an object"},
      {"ZarnBackendSettings.json", "crm_key", "\"98765\n43210\"", ""},
      {"ZarnBackendSettings.json", "crm_key", "98765x43210", ""},
      {"ZarnAnalyticsSettings.json", "appsflyer_id", "[98765.43210]", "a list"},
      {"ZarnAnalyticsSettings.json", "ga_ios_secret_key", "9876543210", "a number"},
      {"ZarnBackendSettings.json", "crm_key", "98765e43210", ""},
      {"ZarnBackendSettings.json", nullptr, R"([{"crm_key": "9876543210"}])", ""},
      {"ZarnAnalyticsSettings.json", nullptr, R"("9876543210")", ""},
  };
  Start();
  for (const Case& tried : cases) {
    RestartHost();
    // Doubled braces print as single ones, so the field crm_key with the value true gives
    // {"crm_key": true}.
    WriteAsset(tried.file, tried.field ? fmt::format(R"({{"{}": {}}})", tried.field, tried.value) : tried.value);
    log.clear();
    Launch();
    ASSERT_TRUE(RunUntil(Application::IsQuitRequested)) << tried.value;
    const std::string failure = Application::Failure().value_or("");
    RunSeconds(1);
    // Stopped before the files are collected, so anything written on the way out is searched as
    // well.
    StopHost();

    EXPECT_THAT(failure, HasSubstr(tried.file)) << tried.value;
    // Also keeps a null field out of the formatting, since the entries without a field have an
    // empty text here.
    if (*tried.found) {
      EXPECT_THAT(failure, HasSubstr(fmt::format("{}: expected a text, found {}", tried.field, tried.found)));
    }
    std::vector<std::string> shown{failure};
    for (const LogMessage& line : log) shown.push_back(line.text);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder.Path())) {
      if (entry.is_regular_file()) shown.push_back(Files::Read(entry.path()).value_or(""));
    }
    for (const std::string& text : shown) {
      for (const std::string_view piece : kPieces) EXPECT_THAT(text, testing::Not(HasSubstr(piece))) << tried.value;
    }
    log.clear();
    StartHost();
    // Replaces the broken file, because the cases switch between two files and a leftover fault in
    // one could end the start meant for the other.
    WriteAsset(tried.file, "{}");
  }
}

// Anything else than a file at a settings file's name would be taken for a missing file, and the
// defaults used without a word; a named pipe would hold the start for good if it were opened.
TEST_F(StartupTest, ASettingsFileThatIsNoFileStopsTheStartNamingIt) {
  struct Case {
    const char* file;
    const char* kind;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"ZarnSupportSettings.json", "a folder", [](const auto& file) { std::filesystem::create_directory(file); }},
      {"ZarnBackendSettings.json", "a named pipe", [](const auto& file) { mkfifo(file.c_str(), 0644); }},
      {"ZarnCoreSettings.json", "a symbolic link to nothing",
       [](const auto& file) { std::filesystem::create_symlink("Elsewhere.json", file); }},
  };
  for (const Case& tried : cases) {
    const std::filesystem::path file = overlay.Path() / tried.file;
    // Made by the file system directly, since the point is an entry that is not a regular file.
    tried.make(file);
    RestartHost();
    Launch();
    ASSERT_TRUE(RunUntil(Application::IsQuitRequested)) << tried.file;
    EXPECT_THAT(Application::Failure().value_or(""),
                testing::AllOf(HasSubstr(file.string()), HasSubstr(std::string("it is ") + tried.kind)))
        << tried.file;
    StopHost();
    // Takes away the folder, pipe or link itself before the next case, whose start would otherwise
    // meet two faults. For the link, remove does not follow it to its target.
    std::filesystem::remove(file);
  }
  StartHost();
}

// One line names the scene and what is wrong with it, with no report of an exception beside it.
TEST_F(StartupTest, AMalformedSceneOrAMissingPrefabFailsTheApplicationInOneLine) {
  // The third child has no name of its own, so the message calls it by the last part of its
  // include path: "Prefabs/UI/Panels/Gone" gives "Gone".
  const std::pair<const char*, const char*> cases[] = {
      {R"({"NoSuchComponent": {}})", "NoSuchComponent"},
      {R"({"children": [{"name": "Anchors", "include": "Prefabs/UI/Gone"}]})", "Prefabs/UI/Gone"},
      {R"({"children": [{"include": "Prefabs/UI/Panels/Gone"}]})",
       R"(object "Gone": there is no template "Prefabs/UI/Panels/Gone")"},
  };
  for (const auto& [scene, fault] : cases) {
    RestartHost();
    WriteAsset("Scenes/UI.json", scene);
    log.clear();
    EXPECT_THAT([this] { Start(); },
                testing::ThrowsMessage<std::runtime_error>(testing::AllOf(HasSubstr("Scenes/UI"), HasSubstr(fault))));
    // Collects errors and whatever ranks above them, so an exception logged beside the one
    // expected line makes the list too long.
    std::vector<std::string> told;
    for (const LogMessage& line : log) {
      if (line.type >= LogType::Error) told.push_back(line.text);
    }
    EXPECT_THAT(told, ElementsAre(testing::AllOf(HasSubstr("Scenes/UI"), HasSubstr(fault)))) << fault;
  }
}

}  // namespace
