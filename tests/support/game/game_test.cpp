/*
 * Starts the game inside a test and prepares the configs and saved records it runs on. Start
 * writes the tutorial's record, launches, accepts the consent menu and then runs the game until
 * initialization completes or fails. Records are read and written directly in the database file,
 * and config patches are written as assets, so both belong before the launch that is to see them.
 */
#include "support/game/game_test.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "core/config/config_manager.h"
#include "core/init.h"
#include "ecs/meta.h"
#include "framework/services/consent/gdpr_menu.h"
#include "host/assets.h"
#include "host/preferences.h"
#include "host/scene/scene.h"

namespace {

constexpr const char* kPatchFile = "TestPatch";

// Applies to a file's things what the patch says of them, and takes that out of the patch.
void PatchExisting(Json& things, Json& patch) {
  for (const auto& [id, components] : patch.items()) {
    if (!things.contains(id)) continue;
    // A null removes the whole thing. It stays in the patch, so the same id is also removed from
    // the files that follow.
    if (components.is_null()) {
      things.erase(id);
      continue;
    }
    for (auto component = components.begin(); component != components.end();) {
      if (!things[id].contains(component.key())) {
        ++component;
        continue;
      }
      // Only components that the thing already has are merged here and taken out of the patch. If
      // the file gives an id "info" but not "extra", a patch with both changes "info" and leaves
      // "extra" for the patch file.
      things[id].merge_patch({{component.key(), component.value()}});
      component = components.erase(component);
    }
  }
}

}  // namespace

void GameTest::Start() {
  if (!playsTutorial) SkipTutorial();
  Launch();
  AcceptConsent();
  // A failure ends the wait too, so a broken start is reported at once instead of after 60
  // seconds.
  RunUntil([this] { return hasStarted || Application::Failure(); }, 60);
  if (!hasStarted || Application::Failure()) {
    throw std::runtime_error("The game did not start: " + Application::Failure().value_or("it is still waiting"));
  }
  RunSteps();
}

void GameTest::Restart(double secondsAway) {
  RestartHost(secondsAway);
  Start();
}

void GameTest::Launch() {
  // Reset because Restart launches again with the same fixture, and an old true would end the wait
  // too early.
  hasStarted = false;
  Init::InitializationCompleted.Add([this] { hasStarted = true; });
  StartGame(startOptions);
}

void GameTest::AcceptConsent() {
  for (GdprMenu* menu : Scene::Current().FindComponents<GdprMenu>()) menu->OnAcceptButton();
}

// Unlike Start, this leaves the tutorial's record alone and returns a failure instead of throwing,
// so a test can examine a launch that is meant to stop.
std::optional<std::string> GameTest::LaunchAsAPlayer() {
  constexpr double kPatienceForTheStart = 30;
  Launch();
  AcceptConsent();
  EXPECT_TRUE(RunUntil([this] { return HasStarted() || Application::IsQuitRequested(); }, kPatienceForTheStart))
      << "the game neither started nor stopped";
  return Application::Failure();
}

void GameTest::SkipTutorial() const {
  Preferences::SetInt("tutorial_disabled", 1);
  // An existing record is kept, so progress saved before a restart is not overwritten.
  if (ReadRecord("tutorial")) return;
  WriteRecord("tutorial", R"({"data":{"completedFlows":["introduction"],"completedSteps":["introduction_1"]}})");
}

void GameTest::PatchConfig(std::string_view json) {
  Json patch = ParseJson(json);
  auto names = FromJson<std::vector<std::string>>(Assets::LoadText("Data/Index").value());
  if (!Contains(names, kPatchFile)) {
    // Appended last, so the other files take their share of the patch before the remainder lands
    // here. A later patch finds the name listed and does not add it twice.
    names.push_back(kPatchFile);
    WriteAsset("Data/Index.json", ToJson(names));
  }

  for (const std::string& name : names) {
    Json things = ParseJson(Assets::LoadText("Data/" + name).value_or("{}"));
    PatchExisting(things, patch);
    if (name == kPatchFile) things.merge_patch(patch);
    WriteAsset("Data/" + name + ".json", DumpJson(things));
  }
}

void GameTest::UseAssets(const std::string& folder) {
  // Goes in behind the first folder, so the list must already hold one.
  options.assetFolders.insert(options.assetFolders.begin() + 1, Application::ProgramFolder() / "test-data" / folder);
  RestartHost();
}

std::optional<std::string> GameTest::ReadRecord(const std::string& key) const {
  // SQLiteCpp opens read-only by default and throws when the file is missing, so a database not
  // yet created is answered here.
  if (!std::filesystem::exists(DatabaseFile())) return std::nullopt;
  SQLite::Database database(DatabaseFile().string());
  if (!database.tableExists("DatabaseItem")) return std::nullopt;

  SQLite::Statement select(database, "select Data from DatabaseItem where Key = ?");
  select.bind(1, key);
  if (!select.executeStep()) return std::nullopt;
  return select.getColumn(0).getString();
}

void GameTest::WriteRecord(const std::string& key, const std::string& json) const {
  SQLite::Database database(DatabaseFile().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  // Without synchronous writes SQLite does not wait for the disk, which is quicker and costs only
  // durability in a crash.
  database.exec(
      "pragma synchronous = off; create table if not exists DatabaseItem "
      "(Key varchar primary key not null, Data varchar, Date datetime, Version integer)");
  // The key is the primary key, so writing it again replaces the row.
  SQLite::Statement insert(database, "insert or replace into DatabaseItem values (?, ?, '2025-03-10 12:00:00', 1)");
  insert.bind(1, key);
  insert.bind(2, json);
  insert.exec();
}

GameContext& GameTest::gameContext() { return Contexts::sharedInstance().game; }
MetaContext& GameTest::metaContext() { return Contexts::sharedInstance().meta; }
ConfigContext& GameTest::configContext() { return Contexts::sharedInstance().config; }

MetaEntity& GameTest::Meta(const std::string& id) { return *ConfigManager::GetMetaEntity(id); }
