// Saves and data files that were cut short, had a byte changed or hold values of the wrong type. Each
// either loads, and then plays without an exception, or stops the start with one error that names it
// and leaves the database as it was.
#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <random>

#include "base/collections.h"
#include "base/json.h"
#include "ecs/meta.h"
#include "host/assets.h"
#include "host/files.h"
#include "support/game/game_test.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr int kByteChanges = 3;
constexpr int kRetypings = 6;
const char kStrayBytes[] = "{}[]\",:-0.e9xq\\\x80\xff";

struct Mutant {
  std::string how;
  std::string text;
};

// A value of another type than the one it replaces.
Json OtherType(const Json& value) {
  if (value.is_number()) return "many";
  if (value.is_string()) return -7;
  if (value.is_boolean()) return Json::array({1});
  return Json{{"oops", true}};
}

// Cuts, changed bytes, and values of the wrong type, all chosen by the seed.
std::vector<Mutant> Mutate(const std::string& text, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Mutant> mutants;
  for (const size_t eighths : {1, 4, 7}) {
    mutants.push_back({fmt::format("cut to {}/8", eighths), text.substr(0, text.size() * eighths / 8)});
  }
  for (int i = 0; i < kByteChanges; ++i) {
    std::string changed = text;
    const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
    changed[at] = kStrayBytes[std::uniform_int_distribution<size_t>(0, sizeof kStrayBytes - 2)(random)];
    mutants.push_back({fmt::format("byte {} changed", at), changed});
  }

  const Json whole = ParseJson(text);
  const Json leaves = whole.flatten();
  if (leaves.empty()) return mutants;
  for (int i = 0; i < kRetypings; ++i) {
    auto leaf = leaves.begin();
    std::advance(leaf, std::uniform_int_distribution<long>(0, static_cast<long>(leaves.size()) - 1)(random));
    Json retyped = whole;
    retyped[Json::json_pointer(leaf.key())] = OtherType(leaf.value());
    mutants.push_back({"retyped " + leaf.key(), DumpJson(retyped)});
  }
  return mutants;
}

struct MutatedInputTest : GameTest {
  // A player some way into the game, saved in full.
  void SaveALateGame() {
    Start();
    metaContext().ReplacePlayerLevel(12);
    Meta("gold").ReplaceCurrency(123456);
    (*metaContext().bag().ores)["ore_ruby"] = 40;
    metaContext().ReplaceCurrentDungeon("dungeon_3");
    Restart();
    StopHost();
    pristine = Files::Read(DatabaseFile()).value();
  }

  // Starts on what is there, and plays a little if that works.
  void ExpectLoadsOrFailsClearly(const std::string& culprit, const Mutant& mutant) {
    SCOPED_TRACE(culprit + ", " + mutant.how);
    StartHost();
    const std::string before = Files::Read(DatabaseFile()).value();
    log.clear();
    if (const std::optional<std::string> failure = LaunchAsAPlayer()) {
      ++failures;
      RunSeconds(1);
      StopHost();
      // A file that reads well may still lack what another names: then the missing name is the culprit.
      EXPECT_THAT(*failure, testing::AnyOf(HasSubstr(culprit), testing::StartsWith("The configuration has no"),
                                           HasSubstr(", which is no entry"), HasSubstr(", which has no ")));
      EXPECT_THAT(TakeLog(LogType::Error), ElementsAre(*failure));
      EXPECT_TRUE(Files::Read(DatabaseFile()) == before) << "the database was changed";
    } else {
      ++loads;
      RunSeconds(3);
      StopHost();
    }
    EXPECT_THAT(TakeLog(LogType::Exception), testing::IsEmpty());
  }

  std::string pristine;
  int loads = 0;
  int failures = 0;
};

std::vector<std::string> RecordKeys(const std::filesystem::path& database) {
  std::vector<std::string> keys;
  SQLite::Database db(database.string());
  SQLite::Statement select(db, "select Key from DatabaseItem order by Key");
  while (select.executeStep()) keys.push_back(select.getColumn(0).getString());
  return keys;
}

TEST_F(MutatedInputTest, ASpoiltSaveRecordLoadsOrStopsTheStartAndIsLeftAlone) {
  SaveALateGame();
  const std::vector<std::string> keys = RecordKeys(DatabaseFile());
  ASSERT_THAT(keys, testing::IsSupersetOf({"core_persistence", "meta_data", "tutorial"}));

  uint32_t seed = 1;
  for (const std::string& key : keys) {
    dataFolder.Write("gameDB", pristine);
    for (const Mutant& mutant : Mutate(ReadRecord(key).value(), seed++)) {
      dataFolder.Write("gameDB", pristine);
      WriteRecord(key, mutant.text);
      ExpectLoadsOrFailsClearly(key, mutant);
    }
  }
  // Both outcomes are met, or the mutations are too tame or too wild to tell anything.
  EXPECT_GT(loads, 0);
  EXPECT_GT(failures, 0);
}

TEST_F(MutatedInputTest, ASpoiltDataFileLoadsOrStopsTheStartAndLeavesTheSaveAlone) {
  const auto names = FromJson<std::vector<std::string>>(Assets::LoadText("Data/Index").value());
  OrderedMap<std::string, std::string> originals;
  for (const std::string& name : names) originals[name] = Assets::LoadText("Data/" + name).value();
  SaveALateGame();

  uint32_t seed = 100;
  for (const std::string& name : names) {
    const std::string file = "Data/" + name + ".json";
    const std::string& original = originals.at(name);
    for (const Mutant& mutant : Mutate(original, seed++)) {
      dataFolder.Write("gameDB", pristine);
      WriteAsset(file, mutant.text);
      ExpectLoadsOrFailsClearly("Data/" + name, mutant);
    }
    WriteAsset(file, original);
  }
  EXPECT_GT(loads, 0);
  EXPECT_GT(failures, 0);
}

}  // namespace
