// A damaged install or a mod may leave a data file without something that the game reads. Each kind of
// fault stops the start of a late player's game in one line that names the file, the entry and the
// member, and leaves the save as it was; what the game has a default for still plays.
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "host/files.h"
#include "support/game/game_test.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// One row of the table below, filled by position: what, patch, file, text, refusal. Spoil() picks
// the way of damaging by file alone, so a row either leaves file empty and gives a patch, or sets
// file and has its patch ignored.
struct Damage {
  // Read only by SCOPED_TRACE, so it must tell one row from the next in a failure message.
  std::string what;
  // Laid over the data as GameTest::PatchConfig does; null deletes.
  std::string patch;
  // Written in place of a whole file instead, when the file is set.
  std::string file;
  // Empty text is a real case and not a missing one: together with a file name it stands for a
  // file of zero length, which is refused in other words than a file that holds "{}".
  std::string text;
  // The one line of the refusal; empty when the game plays on.
  std::string refusal;
};

// The worlds gone, and every mine's world with them.
std::string NoWorlds() {
  // Both halves are needed. With the worlds alone deleted, the mines would still name world_1 to
  // world_3, which is a fault of its own, and the row could not show what happens when no
  // WorldConfig is left at all.
  Json patch = ParseJson(R"({"world_1": null, "world_2": null, "world_3": null})");
  // Indexing a key that is not there yet creates it, so each pass builds the nested objects down
  // to worldId and sets that one member to null. The range has to cover every mine of the data,
  // dungeon_1 to dungeon_12, as a single one left out would still name a deleted world.
  for (int mine = 1; mine <= 12; ++mine) patch[fmt::format("dungeon_{}", mine)]["DungeonConfig"]["worldId"] = nullptr;
  // Turned back into text, since a row holds its patch as a string. This runs while kDamages is
  // being initialised, so it can use nothing of the fixture.
  return DumpJson(patch);
}

// Each row stands alone against the whole data. A patch changes just the members it names:
// {"dropAmount": -2} on rock_copper leaves its oreId. An entry that a patch adds, such as world_4,
// is reported under Data/TestPatch.json, a changed one under its own file. Refusals are compared
// in full, so a change of wording or of a limit needs its row changed too. The rows with an empty
// refusal guard against too strict a check: rock_silver without its Info is refused because
// dungeon_5 names it, while mn_standard_rock without its Info plays.
const Damage kDamages[] = {
    {"a component that the kind needs", R"({"booster_heal": {"Info": null}})", "", "",
     "Data/Boosters.json: booster_heal: Booster has no Info"},
    {"an empty member", R"({"product_daily_gift": {"CurrencyShopProductConfig": {"cost": []}}})", "", "",
     "Data/Shop.json: product_daily_gift: CurrencyShopProductConfig has no cost"},
    {"a size that was deleted", R"({"dungeon_6": {"DungeonConfig": {"mapSize": null}}})", "", "",
     "Data/Dungeons.json: dungeon_6: DungeonConfig has no mapSize"},
    {"a size below zero", R"({"dungeon_2": {"DungeonConfig": {"mapSize": {"x": 40, "y": -3}}}})", "", "",
     "Data/Dungeons.json: dungeon_2: DungeonConfig has a mapSize of 40x-3, which is no size"},
    {"an id of no entry", R"({"dungeon_1": {"DungeonConfig": {"enemies": ["enemy_mite:1:0", "enemy_yeti:1:0"]}}})", "",
     "", "Data/Dungeons.json: dungeon_1: DungeonConfig's enemies names \"enemy_yeti\", which is no entry"},
    {"an id of an entry of another kind",
     R"({"energy": {"EnergyConfig": {"refillCost": 25, "refillCostCurrency": "ore_copper"}}})", "", "",
     "Data/Currencies.json: energy: EnergyConfig's refillCostCurrency names \"ore_copper\", which has no "
     "CurrencyConfig"},
    {"a currency of a cost that is not there",
     R"({"product_chest": {"CurrencyShopProductConfig": {"cost": ["1: 9+ruby"]}}})", "", "",
     "Data/Shop.json: product_chest: CurrencyShopProductConfig's costMap names \"ruby\", which is no entry"},
    {"an id in a script",
     R"x({"product_chest": {"ShopProductConfig": {"content": "#OpenChest(\"chestId\": \"chest_x\")"}}})x", "", "",
     "Data/Shop.json: product_chest: ShopProductConfig's contentFunctions call OpenChest with the chestId \"chest_x\", "
     "which is no entry"},
    {"a path of no template", R"({"shop_category_golds": {"Prefab": {"path": "Prefabs/UI/Shop/Nowhere"}}})", "", "",
     "Data/Shop.json: shop_category_golds: Prefab's path names \"Prefabs/UI/Shop/Nowhere\", which is no template"},
    {"a path of another kind of file", R"({"dungeon_3": {"Prefab": {"path": "Data/Worlds"}}})", "", "",
     "Data/Dungeons.json: dungeon_3: Prefab's path names \"Data/Worlds\", which is no template: Data/Worlds.json, "
     "object \"Worlds\": unknown key \"world_1\""},
    {"a list to pick from, empty", R"({"notification_day_3": {"NotificationConfig": {"titles": []}}})", "", "",
     "Data/Notifications.json: notification_day_3: NotificationConfig has no titles"},
    {"the hero's stats", R"({"hero_1": {"HeroConfig": {"baseStats": null}}})", "", "",
     "Data/Units.json: hero_1: HeroConfig has no baseStats"},
    {"a stat that the hero cannot do without", R"({"hero_1": {"HeroConfig": {"baseStats": {"MOVEMENT_SPEED": null}}}})",
     "", "", "Data/Units.json: hero_1: HeroConfig's baseStats has no MOVEMENT_SPEED"},
    {"a stat that the hero cannot do without, at zero",
     R"({"hero_1": {"HeroConfig": {"baseStats": {"MINING_SPEED": 0}}}})", "", "",
     "Data/Units.json: hero_1: HeroConfig's baseStats has no MINING_SPEED"},
    {"the drone's stats, which leave it unarmed", R"({"drone_1": {"HeroConfig": {"baseStats": {"FIRE_RATE": null}}}})",
     "", "", ""},
    {"an entry that the code names", R"({"golden_key": null})", "", "", "Data/Currencies.json: there is no golden_key"},
    {"a component of an entry that the code names", R"({"energy": {"EnergyConfig": null}})", "", "",
     "Data/Currencies.json: energy has no EnergyConfig"},
    {"an empty file", "", "Data/Currencies.json", "", "The configuration file Data/Currencies.json is empty"},
    {"a file of no entries", "", "Data/Currencies.json", "{}", "Data/Currencies.json: there is no xp"},
    {"a file left out of the index", "", "Data/Index.json",
     R"(["Currencies", "Enemies", "Boosters", "Ores", "Rocks", "Worlds", "Dungeons", "Orders", "Stats", "Events",
         "Items", "Shop", "Notifications"])",
     "Data/Index.json does not list Units, the file that holds hero_1"},
    // What later entries of a file are read for, besides what the first ones are.
    {"a rock of a mine's ores without its Info", R"({"rock_silver": {"Info": null}})", "", "",
     "Data/Rocks.json: rock_silver: RockConfig has no Info, and dungeon_5's oreRocks names it"},
    {"a rock of a mine's ores without its ore", R"({"rock_ruby": {"RockConfig": {"oreId": null}}})", "", "",
     "Data/Rocks.json: rock_ruby: RockConfig has no oreId, and dungeon_9's oreRocks names it"},
    {"a giant rock whose RockConfig is emptied",
     R"({"rock_silver_special": {"RockConfig": {"initialHealth": null, "dropAmount": null, "oreId": null,
                                                "useDungeonRock": null}}})",
     "", "", "Data/Rocks.json: rock_silver_special: RockConfig has no oreId, and dungeon_5's specialOreRocks names it"},
    {"a rock of a mine's ores without its picture", R"({"rock_emerald_special": {"Info": {"image": null}}})", "", "",
     "Data/Rocks.json: rock_emerald_special: Info has no image, and dungeon_2's specialOreRocks names it"},
    {"the ore of a rock, no ore", R"({"ore_amethyst": {"Ore": null}})", "", "",
     "Data/Rocks.json: rock_amethyst: RockConfig's oreId names \"ore_amethyst\", which has no Ore"},
    {"an ore without its picture", R"({"ore_sapphire": {"Info": {"image": null}}})", "", "",
     "Data/Ores.json: ore_sapphire: Info has no image"},
    {"a booster without its picture", R"({"booster_damage": {"Info": {"image": null}}})", "", "",
     "Data/Boosters.json: booster_damage: Info has no image"},
    {"a booster without what it raises", R"({"booster_health": {"Booster": {"type": null}}})", "", "",
     "Data/Boosters.json: booster_health: Booster has no type"},
    {"a booster without its value", R"({"booster_mining_speed": {"Booster": {"value": null}}})", "", "",
     "Data/Boosters.json: booster_mining_speed: Booster has no value"},
    {"a charge that counts nothing", R"({"charge": {"DungeonCurrency": {"value": null}}})", "", "",
     "Data/Boosters.json: charge: DungeonCurrency has no value"},
    {"a chest without its Info", R"({"chest_keepsakes": {"Info": null}})", "", "",
     "Data/Shop.json: chest_keepsakes: ChestConfig has no Info"},
    {"an item's stat that is no entry", R"({"item_compass": {"ItemConfig": {"statType": "stat_luck"}}})", "", "",
     "Data/Items.json: item_compass: ItemConfig's statType names \"stat_luck\", which is no entry"},
    {"a stat token without its rarity",
     R"({"token_damage": {"StatTokenConfig": {"statId": "stat_damage", "statValue": 1}, "Info": {"name": "Token"}}})",
     "", "", "Data/TestPatch.json: token_damage: StatTokenConfig has no ItemRarityConfig"},
    {"a training card whose stat is no entry",
     R"({"card_speed": {"TrainingCardConfig": {"statType": "stat_speed"}, "ItemRarityConfig": {"value": "Rare"},
                        "Info": {"name": "Speed", "image": "Items#Lantern"}}})",
     "", "", "Data/TestPatch.json: card_speed: TrainingCardConfig's statType names \"stat_speed\", which is no entry"},
    {"a currency's flying picture that names no template",
     R"({"gold": {"CurrencyConfig": {"floatingImageAsset": "NaN"}}})", "", "",
     "Data/Currencies.json: gold: CurrencyConfig's floatingImageAsset names \"NaN\", which is no template"},
    {"an empty id among a category's products", R"({"shop_category_diamonds": {"ShopCategory": {"bundles": [""]}}})",
     "", "", "Data/Shop.json: shop_category_diamonds: ShopCategory's bundles holds an empty id"},
    {"a mine without the sparks of a swing", R"({"dungeon_4": {"DungeonConfig": {"mineVFX": ""}}})", "", "",
     "Data/Dungeons.json: dungeon_4: DungeonConfig has no mineVFX"},
    {"a mine without its Info", R"({"dungeon_9": {"Info": null}})", "", "",
     "Data/Dungeons.json: dungeon_9: DungeonConfig has no Info"},
    {"a world without its Info", R"({"world_3": {"Info": null}})", "", "",
     "Data/Worlds.json: world_3: WorldConfig has no Info"},
    {"a shop product without its prices", R"({"product_energy_large": {"CurrencyShopProductConfig": null}})", "", "",
     "Data/Shop.json: product_energy_large: ShopProductConfig has no CurrencyShopProductConfig, and "
     "shop_category_energys's bundles names it"},
    {"the upgrades' prices", R"({"stats_config": {"StatsConfig": null}})", "", "",
     "Data/Stats.json: no entry has StatsConfig"},
    {"a stat without what it raises", R"({"stat_damage": {"StatConfig": {"type": null}}})", "", "",
     "Data/Stats.json: stat_damage: StatConfig has no type"},
    {"an enemy without its health", R"({"enemy_beetle": {"EnemyConfig": {"stats": {"HEALTH": null}}}})", "", "",
     "Data/Enemies.json: enemy_beetle: EnemyConfig's stats has no HEALTH"},
    {"an enemy without its health, at zero", R"({"enemy_mite": {"EnemyConfig": {"stats": {"HEALTH": 0}}}})", "", "",
     "Data/Enemies.json: enemy_mite: EnemyConfig's stats has no HEALTH"},
    // What the worlds, the wheel and the shop ask of an entry that they are given.
    {"a world that no mine joins",
     R"({"world_4": {"WorldConfig": {"index": 3}, "Info": {"name": "Moon", "image": "Worlds#Frost"}}})", "", "",
     "Data/TestPatch.json: world_4: WorldConfig has no dungeonIds, and no DungeonConfig's worldId names it"},
    {"a world that lists mines of other worlds, which it is walked over",
     R"({"world_4": {"WorldConfig": {"dungeonIds": ["dungeon_12"]}, "Info": {"name": "Moon"}}})", "", "", ""},
    {"no world, and no mine that names one", NoWorlds(), "", "", "Data/Worlds.json: no entry has WorldConfig"},
    {"a second spin without a price for one",
     R"({"fortune_wheel_skip_rewarded": {"CurrencyShopProductConfig": {"cost": ["2: 9+diamond"]}}})", "", "",
     "Data/Events.json: fortune_wheel_skip_rewarded: CurrencyShopProductConfig's costMap has no key 1"},
    {"a chest's slot with nothing to draw",
     R"({"chest_keepsakes": {"ChestConfig": {"rewardPool": [{"rewardScripts": "", "weights": "1"}]}}})", "", "",
     "Data/Shop.json: chest_keepsakes: ChestConfig has no rewardPool.rewardFunctions"},
    {"the standard rock's Info, which no one reads", R"({"mn_standard_rock": {"Info": null}})", "", "", ""},
    {"the name of an ore rock, which has a default", R"({"rock_copper": {"Info": {"name": null}}})", "", "", ""},
    {"a product's picture, which is shown only when there is one", R"({"product_chest": {"Info": {"image": null}}})",
     "", "", ""},
    {"a stat's picture, which is left out as a missing file is", R"({"stat_health": {"Info": {"image": null}}})", "",
     "", ""},
    // Values that the game cannot play, and values of another kind.
    {"a mine too small for its landing pod", R"({"dungeon_6": {"DungeonConfig": {"mapSize": {"x": 2, "y": 2}}}})", "",
     "", "Data/Dungeons.json: dungeon_6: DungeonConfig's mapSize.x is 2, below 21"},
    {"a mine larger than the memory holds", R"({"dungeon_6": {"DungeonConfig": {"mapSize": {"x": 1000000000}}}})", "",
     "", "Data/Dungeons.json: dungeon_6: DungeonConfig's mapSize.x is 1000000000, above 512"},
    {"a number without end", R"({"notification_day_1": {"NotificationConfig": {"duration": "NaN"}}})", "", "",
     "Cannot read the configuration file Data/Notifications.json: NotificationConfig of \"notification_day_1\": "
     "duration: expected a finite number, found \"NaN\""},
    {"a rock that never breaks", R"({"rock_copper": {"RockConfig": {"initialHealth": "Infinity"}}})", "", "",
     "Cannot read the configuration file Data/Rocks.json: RockConfig of \"rock_copper\": initialHealth: expected a "
     "finite number, found \"Infinity\""},
    {"a bare number where the size's object belongs", R"({"dungeon_6": {"DungeonConfig": {"mapSize": 40}}})", "", "",
     "Cannot read the configuration file Data/Dungeons.json: DungeonConfig of \"dungeon_6\": mapSize: expected a "
     "vector, found 40"},
    {"a text where a number belongs", R"({"dungeon_2": {"DungeonConfig": {"fillRate": "0.8"}}})", "", "",
     "Cannot read the configuration file Data/Dungeons.json: DungeonConfig of \"dungeon_2\": fillRate: expected a "
     "number, found \"0.8\""},
    {"a level below the first", R"({"dungeon_6": {"DungeonConfig": {"dungeonLevel": 0}}})", "", "",
     "Data/Dungeons.json: dungeon_6: DungeonConfig's dungeonLevel is 0, below 1"},
    {"a level beyond the last mine", R"({"dungeon_12": {"DungeonConfig": {"dungeonLevel": 13}}})", "", "",
     "Data/Dungeons.json: dungeon_12: DungeonConfig's dungeonLevel is 13, above 12, the number of DungeonConfig "
     "entries"},
    {"an item that would be unlocked at level 0", R"({"item_lantern": {"ItemRarityConfig": {"startLevel": 0}}})", "",
     "", "Data/Items.json: item_lantern: ItemRarityConfig's startLevel is 0, below 1"},
    {"enemies at the start by the hundred thousand",
     R"({"dungeon_2": {"DungeonConfig": {"initialEnemyAmount": 100000}}})", "", "",
     "Data/Dungeons.json: dungeon_2: DungeonConfig's initialEnemyAmount is 100000, above 200"},
    {"enemies in a wave by the billion", R"({"dungeon_2": {"DungeonConfig": {"spawnAmount": 1000000000}}})", "", "",
     "Data/Dungeons.json: dungeon_2: DungeonConfig's spawnAmount is 1000000000, above 200"},
    {"a fill rate beyond the whole", R"({"dungeon_2": {"DungeonConfig": {"fillRate": 3}}})", "", "",
     "Data/Dungeons.json: dungeon_2: DungeonConfig's fillRate is 3, above 1"},
    {"ore that a rock drops by the billion", R"({"rock_copper": {"RockConfig": {"dropAmount": 1e9}}})", "", "",
     "Data/Rocks.json: rock_copper: RockConfig's dropAmount is 1000000000, above 100"},
    {"ore that a rock drops, below zero", R"({"rock_copper": {"RockConfig": {"dropAmount": -2}}})", "", "",
     "Data/Rocks.json: rock_copper: RockConfig's dropAmount is -2, below 0"},
    {"a count that is no number", R"({"dungeon_5": {"DungeonConfig": {"oreRocks": ["rock_silver:NaN"]}}})", "", "",
     "Data/Dungeons.json: dungeon_5: DungeonConfig's oreRocks holds \"rock_silver:NaN\", whose count \"NaN\" is no "
     "whole number"},
    {"an id without its count", R"({"dungeon_5": {"DungeonConfig": {"oreRocks": ["rock_silver"]}}})", "", "",
     "Data/Dungeons.json: dungeon_5: DungeonConfig's oreRocks holds \"rock_silver\", which is not of the form "
     "id:count"},
    {"a count below zero", R"({"dungeon_5": {"DungeonConfig": {"specialOreRocks": ["rock_silver_special:-8"]}}})", "",
     "",
     "Data/Dungeons.json: dungeon_5: DungeonConfig's specialOreRocks holds \"rock_silver_special:-8\", whose "
     "count is -8, below 0"},
    {"an enemy threshold that is no number", R"({"dungeon_2": {"DungeonConfig": {"enemyThresholds": ["x:y"]}}})", "",
     "",
     "Data/Dungeons.json: dungeon_2: DungeonConfig's enemyThresholds holds \"x:y\", whose number \"x\" is no "
     "number"},
    {"an enemy threshold by the hundred thousand",
     R"({"dungeon_2": {"DungeonConfig": {"enemyThresholds": ["0:8", "40:100000"]}}})", "", "",
     "Data/Dungeons.json: dungeon_2: DungeonConfig's enemyThresholds holds \"40:100000\", whose count is 100000, "
     "above 200"},
    {"a price below zero", R"({"product_chest": {"CurrencyShopProductConfig": {"cost": ["1: -35+diamond"]}}})", "", "",
     "Data/Shop.json: product_chest: CurrencyShopProductConfig's costMap.currencyAmount is -35, below 0"},
    {"a currency that a new player would start below zero", R"({"diamond": {"CurrencyConfig": {"initialAmount": -5}}})",
     "", "", "Data/Currencies.json: diamond: CurrencyConfig's initialAmount is -5, below 0"},
    {"a description, which has a default", R"({"gold": {"Info": {"description": null}}})", "", "", ""},
    {"a dungeon's rare ores, which it can do without", R"({"dungeon_6": {"DungeonConfig": {"specialOreRocks": null}}})",
     "", "", ""},
    {"a timed offer's clock, which has a default", R"({"product_daily_gift": {"TimedShopProductConfig": null}})", "",
     "", ""},
};

// SaveALateGame() has to come first in a test, as it fills pristine. After that the save can be
// put back from pristine and the game started again on other data, as often as needed, within one
// fixture.
struct ConfigCheckTest : GameTest {
  // A player some way into the game, saved in full, with a currency that the data no longer has.
  void SaveALateGame() {
    Start();
    metaContext().ReplacePlayerLevel(12);
    // An amount that is easy to recognise: the second test looks for 123456 again after a start
    // that dropped another currency.
    Meta("gold").ReplaceCurrency(123456);
    // StartOn() later begins its run in this dungeon, so the rows that spoil dungeon_6 hit the
    // very mine that the save points to.
    metaContext().ReplaceCurrentDungeon("dungeon_6");
    Restart();
    // The host is down before the file is read, so nothing it writes can come after the copy and
    // make the two differ.
    StopHost();
    // value() throws when the file could not be read, which fails the test here; otherwise an
    // empty text would be written over the save in every later pass.
    pristine = Files::Read(DatabaseFile()).value();
  }

  // Leaves the data with this one fault and no other, whatever was spoilt before.
  void Spoil(const Damage& damage) {
    // Takes away what the row before left in the overlay; without it the faults would pile up and
    // a later row would be refused for an earlier one. Nothing to remove, as on the first row, is
    // no error for remove_all.
    std::filesystem::remove_all(overlay.Path() / "Data");
    if (!damage.file.empty()) {
      // The text is written even when it is empty, as the row for an empty file needs.
      WriteAsset(damage.file, damage.text);
    } else {
      PatchConfig(damage.patch);
    }
  }

  // Starts on the damaged data and gives the refusal, if any, having checked that it left the save alone.
  std::optional<std::string> StartOn(const Damage& damage) {
    // The order matters: the host first, then the damage, and the launch last, so that the game
    // reads its data only once it is spoilt.
    StartHost();
    Spoil(damage);
    // Drops what was logged up to here, since the caller expects the refusal to be the only error;
    // a line left from the host's start or from the row before would break that count.
    log.clear();
    // Holds the line of the refusal, or nothing when the game started. It is kept until the host
    // has stopped and only then handed back.
    const std::optional<std::string> failure = LaunchAsAPlayer();
    // Only a game that started can go on to a run; after a refusal there is none to add a dungeon
    // to.
    if (!failure) {
      // A run in the save's dungeon reads the most of the data.
      gameContext().CreateEntity().AddIntroduceDungeon(metaContext().currentDungeon().id);
      // Gives the game time to build the dungeon and its map before they are looked for, and to
      // fail on data that is read only during play.
      RunSeconds(5);
      // A start without a refusal is not enough, as a missing value may show only once the mine is
      // built. The entity is tested before its map is asked for, since there may be none. An
      // ASSERT would not compile in a function that returns a value, and EXPECT also lets the host
      // be stopped below.
      EXPECT_TRUE(gameContext().dungeonEntity() && gameContext().dungeonEntity()->hasDungeonMap()) << "no run began";
    }
    // Runs on after a refusal as well, so that an error logged or a save written a moment later
    // still shows in the caller's checks.
    RunSeconds(1);
    // Must come before the return: the caller compares the save file, and the next pass overwrites
    // it, neither of which may happen under a running host.
    StopHost();
    return failure;
  }

  // The bytes of the database as SaveALateGame() left them. They serve twice, as the save that
  // each start begins from and as the measure of whether a refused start changed it, so nothing
  // else may assign them.
  std::string pristine;
};

// All rows share one test and one late save, which is made once. Each pass resets what the one
// before could have touched: the save here, the data in Spoil() and the log in StartOn(). The row
// "a level below the first", for example, sets dungeon_6's dungeonLevel to 0 and has to end with
// "is 0, below 1" both as the failure and as the only error in the log.
TEST_F(ConfigCheckTest, EachKindOfFaultStopsTheStartInOneLineAndWhatHasADefaultPlays) {
  SaveALateGame();
  for (const Damage& damage : kDamages) {
    // Every row fails on the same few lines, so the trace is what tells which one it was. It lasts
    // to the end of the pass and covers the checks inside StartOn() too.
    SCOPED_TRACE(damage.what);
    // A row that plays runs the game for some seconds and may save, so the next one cannot build
    // on the file as it is.
    dataFolder.Write("gameDB", pristine);
    const std::optional<std::string> refusal = StartOn(damage);
    // An empty refusal stands for no refusal, which StartOn() gives as nullopt and not as an empty
    // string; hence the two branches.
    if (damage.refusal.empty()) {
      EXPECT_EQ(refusal, std::nullopt);
    } else {
      // An optional without a value equals no string, so a game that started in spite of the fault
      // fails here without the optional being opened.
      EXPECT_EQ(refusal, damage.refusal);
      // ElementsAre asks for exactly this one element: a second error, or the same line logged
      // twice, fails the row.
      EXPECT_THAT(TakeLog(LogType::Error), ElementsAre(damage.refusal));
      // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both databases in full on a
      // difference. The rows that play are left out, since play may rightly change the save.
      EXPECT_TRUE(Files::Read(DatabaseFile()) == pristine) << "the save was changed";
    }
    // Holds for both branches: a fault has to end in the refusal and not in an exception on the
    // way, and a default has to carry the run without one.
    EXPECT_THAT(TakeLog(LogType::Exception), testing::IsEmpty());
  }
}

// Two ways for a save to name what the data lacks, with opposite ends. A surplus currency is
// dropped with a warning and the game goes on; a current dungeon that is gone stops the start and
// leaves the save as it was.
TEST_F(ConfigCheckTest, ASaveThatNamesWhatTheDataLacks) {
  SaveALateGame();
  // SaveALateGame() has left the host stopped, so the record can be changed on disk with no
  // running game to write over it.
  Json data = ParseJson(ReadRecord("meta_data").value());
  // Added behind the currencies that the save already has, in the same form of components, so that
  // moonstone is the only thing wrong with it.
  data["currencies"].push_back(ParseJson(R"({"Currency": {"amount": 7}, "UniqueId": {"id": "moonstone"}})"));
  WriteRecord("meta_data", DumpJson(data));
  StartHost();
  Launch();
  // Has to be an ASSERT, since the checks below read the state of a game that has started; it
  // gives up after 30 rather than wait for ever.
  ASSERT_TRUE(RunUntil([this] { return HasStarted(); }, 30));
  // Contains lets other warnings pass, unlike the errors of the first test, which have to be the
  // refusal alone.
  EXPECT_THAT(TakeLog(LogType::Warning),
              testing::Contains("The save holds currencies that the data lacks, and they are dropped: moonstone"));
  // Dropping the one currency must not cost the player the others.
  EXPECT_EQ(Meta("gold").currency().amount, 123456);
  // Stopped before the save is put back below, so that this game cannot write its own state over
  // it.
  StopHost();

  // Its current dungeon, gone from the data, would start a run in nothing. The last one goes, as the
  // levels of those after one that went would pass the number of mines.
  dataFolder.Write("gameDB", pristine);
  // Read anew from the restored save. The data from above still holds moonstone, which would mix
  // the first case into this one.
  data = ParseJson(ReadRecord("meta_data").value());
  // The path is the one that the refusal has to spell out, dungeonsInfo[0].CurrentDungeon.id. The
  // save pointed to dungeon_6 until here.
  data["dungeonsInfo"][0]["CurrentDungeon"]["id"] = "dungeon_12";
  WriteRecord("meta_data", DumpJson(data));
  // Taken after the edit, because pristine names another dungeon and can no longer serve for the
  // comparison at the end.
  const std::string saved = Files::Read(DatabaseFile()).value();
  StartHost();
  // With 12 mines, deleting dungeon_6 instead would leave 11 entries and still a level of 12 among
  // them, which is a fault of the data and not of the save.
  PatchConfig(R"({"dungeon_12": null})");
  log.clear();
  Launch();
  // A refused start asks the application to quit, so that is what to wait for here. If it never
  // does, there is no failure to compare and the test ends at this line.
  ASSERT_TRUE(RunUntil([] { return Application::IsQuitRequested(); }, 30));
  EXPECT_EQ(Application::Failure(),
            "The save is spoilt: meta_data: dungeonsInfo[0].CurrentDungeon.id is \"dungeon_12\", and no DungeonConfig "
            "has that id");
  StopHost();
  // Looked at only after the host has stopped, so that a write made while it shuts down would be
  // caught as well.
  EXPECT_TRUE(Files::Read(DatabaseFile()) == saved) << "the save was changed";
}

}  // namespace
