// A save that reads well but is wrong inside, as a hand edit or changed data files leave it: each is
// refused at the start with one line in the save's own terms and the database as it was, or plays,
// taking the defaults that older saves rely on, and is written back with nothing below zero.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <random>

#include "base/json.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "ecs/meta.h"
#include "host/files.h"
#include "meta/currencies/currency_extensions.h"
#include "support/game/game_test.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kKey = "meta_data";
constexpr const char* kGoneId = "zz_gone_id";
constexpr double kFarBelowZero = -987654321;
constexpr double kPlaySeconds = 3;
constexpr int kRandomSaves = 60;

// The whole line that refuses a save.
std::string Spoilt(std::string_view what) { return fmt::format("The save is spoilt: {}: {}", kKey, what); }

// Every member of the record, as a JSON pointer, the whole record left out.
void CollectMembers(const Json& value, const std::string& at, std::vector<std::string>& members) {
  if (!at.empty()) members.push_back(at);
  if (value.is_object()) {
    for (const auto& [name, member] : value.items()) CollectMembers(member, at + "/" + name, members);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) CollectMembers(value[i], fmt::format("{}/{}", at, i), members);
  }
}

Json Deleted(const Json& record, const std::string& member) {
  return record.patch(Json::array({{{"op", "remove"}, {"path", member}}}));
}

// One or two members deleted, emptied, given an id that no configuration has, or made negative.
Json Spoil(Json record, uint32_t seed, std::string& how) {
  std::mt19937 random(seed);
  const int changes = std::uniform_int_distribution(1, 2)(random);
  for (int i = 0; i < changes; ++i) {
    std::vector<std::string> members;
    CollectMembers(record, "", members);
    const std::string at = members[std::uniform_int_distribution<size_t>(0, members.size() - 1)(random)];
    if (std::bernoulli_distribution(0.3)(random)) {
      record = Deleted(record, at);
      how += at + " deleted; ";
      continue;
    }
    Json& member = record[Json::json_pointer(at)];
    if (member.is_number()) {
      member = std::bernoulli_distribution(0.5)(random) ? kFarBelowZero : -member.get<double>() - 1;
    } else if (member.is_string()) {
      member = std::bernoulli_distribution(0.5)(random) ? Json(kGoneId) : Json("");
    } else if (member.is_object()) {
      member = Json::object();
    } else if (member.is_array()) {
      member = Json::array();
    } else {
      member = nullptr;
    }
    how += fmt::format("{} = {}; ", at, DumpJson(member));
  }
  return record;
}

struct SpoiltSaveTest : GameTest {
  // A player some way into the game: orders, upgraded stats, ore in the warehouse, a shop product.
  void SaveTheFixture() {
    Start();
    StopHost();
    fixture = ParseJson(Files::Read(Application::ProgramFolder() / "test-data/saves/late_meta_data.json").value());
    WriteRecord(kKey, DumpJson(fixture));
    pristine = Files::Read(DatabaseFile()).value();
  }

  // The failure, or nothing when the game came up with the record and played a little on it.
  std::optional<std::string> StartOn(const Json& record) { return StartOn(DumpJson(record)); }
  std::optional<std::string> StartOn(const std::string& record) {
    dataFolder.Write("gameDB", pristine);
    WriteRecord(kKey, record);
    const std::string before = Files::Read(DatabaseFile()).value();
    StartHost();
    log.clear();
    const std::optional<std::string> failure = LaunchAsAPlayer();
    if (failure) {
      RunSeconds(1);
      EXPECT_THAT(TakeLog(LogType::Error), ElementsAre(*failure));
    } else {
      RunSeconds(kPlaySeconds);
    }
    EXPECT_THAT(TakeLog(LogType::Exception), IsEmpty());
    warnings = TakeLog(LogType::Warning);
    // A warning that lists what it is about never lists nothing, nor a name that is not there.
    for (const std::string& warning : warnings) {
      EXPECT_THAT(warning, testing::Not(testing::AnyOf(testing::EndsWith(": "), testing::HasSubstr(", ,"),
                                                       testing::HasSubstr(": ,"))));
    }
    StopHost();

    if (failure) {
      EXPECT_TRUE(Files::Read(DatabaseFile()) == before) << "the database was changed";
    } else {
      ExpectNothingBelowZero(ParseJson(ReadRecord(kKey).value()));
    }
    return failure;
  }

  static void ExpectNothingBelowZero(const Json& saved) {
    for (const Json& currency : saved.at("currencies")) {
      EXPECT_GE(currency.at("Currency").at("amount").get<double>(), 0) << DumpJson(currency);
    }
    for (const auto& [ore, amount] : saved.at("bag").items()) EXPECT_GE(amount.get<int>(), 0) << ore;
  }

  Json fixture;
  std::string pristine;
  std::vector<std::string> warnings;  // Of the last start.
};

struct Spoiling {
  std::string member;         // A JSON pointer into the record.
  std::optional<Json> value;  // Nothing deletes the member.
  std::string refusal;        // Empty for a save that plays.
  std::string warning = {};   // One that a save that plays must log.
};

// The items of a player who has found one: the fixture has none.
Json Items(const Json& id) {
  return Json::array(
      {{{"Item", Json::object()}, {"UniqueId", {{"id", id}}}, {"Piece", {{"value", 3}}}, {"Level", {{"value", 1}}}}});
}

TEST_F(SpoiltSaveTest, EachSpoiltMemberIsRefusedInOneLineAndEachMissingOneTakesItsDefault) {
  SaveTheFixture();
  const std::vector<Spoiling> spoilings = {
      {"/currencies/0/Currency", {}, Spoilt("currencies[0] has no Currency")},
      {"/currencies/1/UniqueId", {}, Spoilt("currencies[1] has no UniqueId")},
      {"/orders/1/Order", {}, Spoilt("orders[1] has no Order")},
      {"/orders/1/Order", nullptr, Spoilt("orders[1] has no Order")},
      {"/orders/0/UniqueId", {}, Spoilt("orders[0] has no UniqueId")},
      {"/stats/1/Level", {}, Spoilt("stats[1] has no Level")},
      {"/dungeonsInfo/0/OrderObjective", {}, Spoilt("dungeonsInfo[0] has no OrderObjective")},
      {"/dungeonsInfo/0/CurrentDungeon", Json::object(), Spoilt("dungeonsInfo[0].CurrentDungeon has no id")},
      {"/dungeonsInfo/0/CurrentDungeon/id", {}, Spoilt("dungeonsInfo[0].CurrentDungeon has no id")},
      {"/dungeonsInfo/0/CurrentDungeon/id", nullptr, Spoilt("dungeonsInfo[0].CurrentDungeon has no id")},
      {"/dungeonsInfo/0/CurrentDungeon/id", "",
       Spoilt("dungeonsInfo[0].CurrentDungeon.id is empty, where it should name a DungeonConfig")},
      {"/dungeonsInfo/0/CurrentDungeon/id", 6,
       Spoilt("dungeonsInfo[0].CurrentDungeon.id is 6, where it should name a DungeonConfig")},
      // An id that holds nothing usable would be dropped as one that the data lacks, and its amount lost.
      {"/currencies/1/UniqueId", Json::object(), Spoilt("currencies[1].UniqueId has no id")},
      {"/currencies/1/UniqueId/id", nullptr, Spoilt("currencies[1].UniqueId has no id")},
      {"/currencies/1/UniqueId/id", "",
       Spoilt("currencies[1].UniqueId.id is empty, where it should name a CurrencyConfig")},
      {"/currencies/1/UniqueId/id", " ",
       Spoilt(R"(currencies[1].UniqueId.id is " ", where it should name a CurrencyConfig)")},
      {"/currencies/1/UniqueId/id", 5, Spoilt("currencies[1].UniqueId.id is 5, where it should name a CurrencyConfig")},
      {"/currencies/1/UniqueId/id", true,
       Spoilt("currencies[1].UniqueId.id is true, where it should name a CurrencyConfig")},
      {"/items", Items(nullptr), Spoilt("items[0].UniqueId has no id")},
      {"/items", Items(""), Spoilt("items[0].UniqueId.id is empty, where it should name an ItemConfig")},
      {"/items", Items(7), Spoilt("items[0].UniqueId.id is 7, where it should name an ItemConfig")},
      {"/shopData/shopProducts/0/UniqueId/id", "",
       Spoilt("shopData.shopProducts[0].UniqueId.id is empty, where it should name a ShopProductConfig")},
      {"/stats/0/UniqueId/id", nullptr, Spoilt("stats[0].UniqueId has no id")},
      {"/orders/0/UniqueId/id", 12, Spoilt("orders[0].UniqueId.id is 12, where it should be an id")},
      {"/dungeonsInfo/0/CurrentDungeon/id", kGoneId,
       Spoilt(R"(dungeonsInfo[0].CurrentDungeon.id is "zz_gone_id", and no DungeonConfig has that id)")},
      {"/dungeonsInfo/0/CurrentDungeon/id", "gold",
       Spoilt(R"(dungeonsInfo[0].CurrentDungeon.id is "gold", and no DungeonConfig has that id)")},
      {"/dungeonsInfo/1", fixture["dungeonsInfo"][0],
       Spoilt("dungeonsInfo[1] holds CurrentDungeon a second time, after dungeonsInfo[0]")},
      {"/orders/0/Order/requirements/zz_gone_id", 4,
       Spoilt(R"(orders[0].Order.requirements names "zz_gone_id", and no OreConfig has that id)")},
      {"/orders/0/Order/requirements/ore_copper", -4, Spoilt("orders[0].Order.requirements.ore_copper is -4, below 0")},
      {"/currencies/2/Currency/amount", kFarBelowZero,
       Spoilt("currencies[2].Currency.amount is -987654321.0, below 0")},
      {"/bag/ore_ruby", kFarBelowZero, Spoilt("bag.ore_ruby is -987654321, below 0")},
      {"/stats/0/Level/value", 0, Spoilt("stats[0].Level.value is 0, below 1")},
      {"/stats/1/Level/value", {}, Spoilt("stats[1].Level has no value")},
      {"/currencies/3/UniqueId/id", "gold",
       Spoilt(R"(currencies[3] holds UniqueId.id "gold" a second time, after currencies[2])")},
      {"/currencies/3/Bag", Json::object(), Spoilt("currencies[3] holds Bag, which has no place in currencies")},
      {"/orders/0/Order/requirements", "many",
       Spoilt(R"(orders[0].Order: requirements: expected an object, found "many")")},
      // An order would stand in the place of the stat, which then has no level.
      {"/orders/1/UniqueId/id", "stat_move_speed",
       Spoilt(R"(orders[1].UniqueId.id is "stat_move_speed", which the data gives to an entry of its own)")},
      {"/shopData/dailyIapOffer",
       {{{"CustomerOrder", Json::object()}, {"Order", {{"requirements", {{"ore_copper", 1}}}}}}},
       Spoilt("shopData.dailyIapOffer holds CustomerOrder, which has no place in shopData.dailyIapOffer")},
      // What older saves lack, or what the data no longer has, takes a default.
      {"/currencies", {}, ""},
      {"/orders", nullptr, ""},
      {"/dungeonsInfo", nullptr, ""},
      {"/dungeonsInfo", Json::array(), ""},
      {"/stats", {}, ""},
      {"/stats/0", {}, ""},
      {"/bag", nullptr, ""},
      {"/shopData", nullptr, ""},
      {"/playerMetricsData", nullptr, ""},
      {"/playerLevel", 0, ""},
      {"/currencies/3/UniqueId/id", kGoneId, "",
       "The save holds currencies that the data lacks, and they are dropped: zz_gone_id"},
      {"/items", Items(kGoneId), "", "The save holds items that the data lacks, and they are dropped: zz_gone_id"},
      {"/items", Items("item_lantern"), ""},
      {"/stats/0/UniqueId/id", kGoneId, ""},
      {"/shopData/shopProducts/0/UniqueId/id", kGoneId, ""},
      {"/currencies/3/Retired", Json::object(), ""},
      {"/shopData/dailyIapOffer", {{{"Retired", Json::object()}}}, ""},
  };

  for (const Spoiling& spoiling : spoilings) {
    SCOPED_TRACE(spoiling.member + " = " + (spoiling.value ? DumpJson(*spoiling.value) : "deleted"));
    Json record = fixture;
    if (spoiling.value) {
      record[Json::json_pointer(spoiling.member)] = *spoiling.value;
    } else {
      record = Deleted(record, spoiling.member);
    }

    const std::optional<std::string> failure = StartOn(record);
    if (spoiling.refusal.empty()) {
      EXPECT_EQ(failure, std::nullopt);
      if (!spoiling.warning.empty()) {
        EXPECT_THAT(warnings, testing::Contains(spoiling.warning));
      }
    } else {
      EXPECT_EQ(failure, spoiling.refusal);
    }
  }
}

// The game never writes a key twice into one object, and taking either value would drop the other
// without a word once the game saved.
TEST_F(SpoiltSaveTest, AKeyThatStandsTwiceIsRefusedWhereverItStands) {
  SaveTheFixture();
  const std::string record = DumpJson(fixture);
  const std::pair<std::string, std::string> repeated[] = {
      {R"("playerLevel":6)", "playerLevel"},
      {R"("ore_ruby":12)", "orders[1].Order.requirements.ore_ruby"},
      {R"("bag":{)", "bag"},
  };
  for (const auto& [member, where] : repeated) {
    SCOPED_TRACE(member);
    std::string twice = record;
    const size_t at = twice.find(member);
    ASSERT_NE(at, std::string::npos);
    twice.insert(at, member.back() == '{' ? member + "}," : member + ",");
    EXPECT_EQ(StartOn(twice), fmt::format(R"(Cannot read the saved record "meta_data": {} is given twice)", where));
  }
}

// The largest amounts that a save can hold play, and what is won on top of them must not turn them
// into amounts that the next start refuses: infinite gold, or ore that wrapped around below zero.
TEST_F(SpoiltSaveTest, AmountsAtTheirLimitsStayThereAndTheSaveStaysReadable) {
  constexpr double kMostGold = std::numeric_limits<double>::max();
  constexpr int kMostOre = std::numeric_limits<int>::max();
  SaveTheFixture();
  const auto gold = [](Json& record) -> Json& {
    for (Json& currency : record.at("currencies")) {
      if (currency.at("UniqueId").at("id") == "gold") return currency["Currency"]["amount"];
    }
    throw std::out_of_range("no gold");
  };
  Json record = fixture;
  gold(record) = kMostGold;
  record["bag"]["ore_copper"] = kMostOre;
  ASSERT_EQ(StartOn(record), std::nullopt);

  StartHost();
  Launch();
  ASSERT_TRUE(RunUntil([this] { return HasStarted(); }, 30));
  CurrencyExtensions::AddCurrency(metaContext(), "gold", kMostGold);
  PlayerBagExtensions::AddToBag(metaContext(), "ore_copper", 1000);
  RunSeconds(1);
  StopHost();

  Json saved = ParseJson(ReadRecord(kKey).value());
  EXPECT_EQ(gold(saved), kMostGold);
  EXPECT_EQ(saved.at("bag").at("ore_copper"), kMostOre);
  EXPECT_EQ(StartOn(saved), std::nullopt);
}

TEST_F(SpoiltSaveTest, ARandomlySpoiltSaveIsRefusedOrPlaysWithNothingBelowZero) {
  SaveTheFixture();
  int refusals = 0;
  for (uint32_t seed = 1; seed <= kRandomSaves; ++seed) {
    std::string how;
    const Json record = Spoil(fixture, seed, how);
    SCOPED_TRACE(fmt::format("seed {}: {}", seed, how));
    if (const std::optional<std::string> failure = StartOn(record)) {
      ++refusals;
      EXPECT_THAT(*failure, testing::AnyOf(testing::StartsWith(Spoilt("")),
                                           testing::StartsWith(R"(Cannot read the saved record "meta_data")")));
    }
  }
  // Both outcomes are met, or the changes are too tame or too wild to tell anything.
  EXPECT_GT(refusals, 0);
  EXPECT_LT(refusals, kRandomSaves);
}

}  // namespace
