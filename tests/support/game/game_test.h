// The fixture for whatever needs the real game: it starts the whole application without a window, on
// the host's virtual clock and a temporary data folder. An exception in the log fails the test.
//
//   TEST_F(GameTest, GoldSurvivesARestart) {
//     PatchConfig(R"({"gold": {"CurrencyConfig": {"initialAmount": 500}}})");
//     Start();
//     Meta("gold").ReplaceCurrency(120);
//     Restart();
//     EXPECT_EQ(Meta("gold").currency().amount, 120);
//   }
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/start.h"
#include "ecs/fwd.h"
#include "support/host/host_test.h"

class GameTest : public HostTest {
 protected:
  // Accepts the consent panel, and returns when the system tree has run its first step. Throws when
  // the game does not come up.
  void Start();
  // Quits in order, which saves, and starts again on the same data folder.
  void Restart(double secondsAway = 0);
  // Only creates the entry object, for tests of start-up itself.
  void Launch();
  // Presses "Accept" when the consent panel is up.
  void AcceptConsent();
  // Launches as a player would, past the consent panel, until the game has started or stopped itself, and
  // gives the failure that it stopped with, if it did. Fails the test when it does neither in time.
  std::optional<std::string> LaunchAsAPlayer();
  bool HasStarted() const { return hasStarted; }

  // Before a start: lays JSON of the form {id: {component: fields}} over the configuration. Records
  // merge, lists are replaced, null removes a component or a whole id, and new ids come last.
  void PatchConfig(std::string_view json);
  // Before a start: lays a folder of tests/data over the shipped assets.
  void UseAssets(const std::string& folder);

  // The JSON text of a row of the database file, as it is on disk.
  std::optional<std::string> ReadRecord(const std::string& key) const;
  void WriteRecord(const std::string& key, const std::string& json) const;
  std::filesystem::path DatabaseFile() const { return dataFolder.Path() / "gameDB"; }

  static GameContext& gameContext();
  static MetaContext& metaContext();
  static ConfigContext& configContext();
  // The meta entity with that unique id. Throws when there is none.
  static MetaEntity& Meta(const std::string& id);

  StartOptions startOptions;
  // A new player goes straight into the introduction's dungeon. Unless this is set, the game starts as
  // for one who is past it, on the home screen and with the tutorial switched off.
  bool playsTutorial = false;

 private:
  void SkipTutorial() const;

  bool hasStarted = false;
};
