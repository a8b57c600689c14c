// A data file spoilt in one member, as a designer's slip or a careless copy leaves it: deleted, emptied,
// of another JSON type, or a value that no designer means. Each start on it, of a late player and of a
// new one, is refused in one line with the save as it was, or plays. scripts/spoilt-data plays each
// far longer, with the bot and the monkey.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <random>

#include "base/json.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "host/assets.h"
#include "host/files.h"
#include "support/game/game_test.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int kRandomSpoils = 30;
constexpr double kPlaySeconds = 5;
constexpr const char* kNoNetwork = "[CrmService]Network is not reachable";

// One entry of a data file: a key of its object, or an index of its list.
struct Entry {
  std::string file;
  std::string key;
};

// Every member of the entry, and the entry itself, as JSON pointers below it.
void CollectMembers(const Json& value, const std::string& at, std::vector<std::string>& members) {
  members.push_back(at);
  if (value.is_object()) {
    for (const auto& [name, member] : value.items()) CollectMembers(member, at + "/" + name, members);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) CollectMembers(value[i], fmt::format("{}/{}", at, i), members);
  }
}

// What may take the value's place; nothing deletes it.
std::vector<std::optional<Json>> Ways(const Json& value) {
  constexpr int kHuge = 1'000'000'000;
  constexpr int kHugeCount = 100'000;
  if (value.is_boolean()) return {std::nullopt, 7, "maybe"};
  if (value.is_number()) {
    return {std::nullopt,  "", -1, 0, -value.get<double>() - 1, kHuge, kHugeCount, 0.5, "NaN", "Infinity", "many",
            Json::object()};
  }
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    std::vector<std::optional<Json>> ways = {std::nullopt, "", "zz_gone_id", "NaN", 7, Json::object()};
    if (const size_t colon = text.find(':'); colon != std::string::npos && colon > 0) {
      const std::string id = text.substr(0, colon);
      for (const char* count : {"NaN", "-5", "x", ""}) ways.emplace_back(id + ":" + count);
      ways.emplace_back(id);
      ways.emplace_back(fmt::format("{}:{}", id, kHuge));
    }
    return ways;
  }
  if (value.is_array()) return {std::nullopt, Json::array(), Json::object(), 7, Json::array({nullptr})};
  return {std::nullopt, Json::object(), Json::array(), 7};
}

// A data file with one member of one entry spoilt.
struct Spoilt {
  std::string file;
  std::string text;
  std::string how;
};

struct SpoiltDataTest : GameTest {
  // The late player's save, and the shipped data files.
  void ReadTheFixtures() {
    Start();
    files["Index"] = ParseJson(Assets::LoadText("Data/Index").value());
    for (const std::string& name : files["Index"].get<std::vector<std::string>>()) {
      files[name] = ParseJson(Assets::LoadText("Data/" + name).value());
    }
    for (const auto& [name, things] : files) {
      for (const auto& [key, _] : things.items()) entries.push_back({name, key});
    }
    StopHost();
    WriteRecord("meta_data", Files::Read(Application::ProgramFolder() / "test-data/saves/late_meta_data.json").value());
    pristine = Files::Read(DatabaseFile()).value();
  }

  Spoilt Spoil(uint32_t seed) const {
    std::mt19937 random(seed);
    const Entry& entry = entries[std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random)];
    Json things = files.at(entry.file);
    const Json::json_pointer at = Json::json_pointer("/" + entry.key);

    std::vector<std::string> members;
    CollectMembers(things.at(at), "", members);
    const std::string member = members[std::uniform_int_distribution<size_t>(0, members.size() - 1)(random)];
    const std::vector<std::optional<Json>> ways = Ways(things.at(at / Json::json_pointer(member)));
    const std::optional<Json> way = ways[std::uniform_int_distribution<size_t>(0, ways.size() - 1)(random)];

    const Json::json_pointer spoilt = at / Json::json_pointer(member);
    if (way) {
      things[spoilt] = *way;
    } else if (Json& parent = things[spoilt.parent_pointer()]; parent.is_array()) {
      parent.erase(std::stoul(spoilt.back()));
    } else {
      parent.erase(spoilt.back());
    }
    const std::string how =
        fmt::format("Data/{}.json: {}{} {}", entry.file, entry.key, member, way ? "= " + DumpJson(*way) : "deleted");
    return {entry.file, DumpJson(things), how};
  }

  // The refusal, or nothing when the game came up and played a little.
  std::optional<std::string> StartOn(const Spoilt& spoilt, bool isLate) {
    if (isLate) {
      dataFolder.Write("gameDB", pristine);
    } else {
      std::filesystem::remove(DatabaseFile());
    }
    StartHost();
    std::filesystem::remove_all(overlay.Path() / "Data");
    WriteAsset("Data/" + spoilt.file + ".json", spoilt.text);
    log.clear();
    const std::optional<std::string> failure = LaunchAsAPlayer();
    if (failure) {
      RunSeconds(1);
      // A new player's game asks the network for its tests of variants, and this machine has none.
      std::vector<std::string> errors = TakeLog(LogType::Error);
      std::erase_if(errors, [](const std::string& error) { return error.find(kNoNetwork) != error.npos; });
      EXPECT_THAT(errors, ElementsAre(*failure));
    } else {
      // A run reads the most of the data: a new player's introduction begins one of its own, and a late
      // player is sent into the save's mine.
      if (isLate) gameContext().CreateEntity().AddIntroduceDungeon(metaContext().currentDungeon().id);
      RunSeconds(kPlaySeconds);
    }
    EXPECT_THAT(TakeLog(LogType::Exception), IsEmpty());
    StopHost();
    if (failure && isLate) {
      EXPECT_TRUE(Files::Read(DatabaseFile()) == pristine) << "the save was changed";
    } else if (failure) {
      EXPECT_EQ(ReadRecord("meta_data"), std::nullopt) << "a new game was saved";
    }
    return failure;
  }

  std::string pristine;
  std::map<std::string, Json> files;
  std::vector<Entry> entries;
};

TEST_F(SpoiltDataTest, ADataFileSpoiltInOneMemberIsRefusedInOneLineOrPlays) {
  ReadTheFixtures();
  int refusals = 0;
  for (uint32_t seed = 1; seed <= kRandomSpoils; ++seed) {
    const Spoilt spoilt = Spoil(seed);
    for (const bool isLate : {true, false}) {
      SCOPED_TRACE(fmt::format("seed {}, {} player: {}", seed, isLate ? "a late" : "a new", spoilt.how));
      refusals += StartOn(spoilt, isLate).has_value();
    }
  }
  // Both outcomes are met, or the spoils are too tame or too wild to tell anything.
  EXPECT_GT(refusals, 0);
  EXPECT_LT(refusals, 2 * kRandomSpoils);
}

}  // namespace
