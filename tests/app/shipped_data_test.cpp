// The configuration loader passes over names it does not know, so a misspelt component or field would
// quietly change nothing, and a wrong id only shows up as a blank icon or an order nobody can fill.
// These tests hold the shipped data files, as they stand, to what the game reads from them.
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/script/function_data.h"
#include "framework/script/zarn_script.h"
#include "host/assets.h"
#include "host/audio/audio_clip.h"
#include "host/draw/sprite.h"
#include "host/scene/object_template.h"
#include "support/game/game_test.h"

namespace {

// One data file, parsed but not loaded: its things by id, and under each id the components by
// name.
struct DataFile {
  std::string name;
  Json things;
};

// Reads the files that the index names, in its order. This is the data as written, which the tests
// set beside what the loader made of it.
std::vector<DataFile> ShippedFiles() {
  std::vector<DataFile> files;
  for (const Json& name : ParseJson(*Assets::LoadText("Data/Index"))) {
    const std::string path = "Data/" + name.get<std::string>();
    files.push_back({path, ParseJson(*Assets::LoadText(path), RepeatedKeys::KeepAll)});
  }
  return files;
}

// Visits every string inside the value, the keys of objects too.
void ForEachText(const Json& value, const std::function<void(const std::string&)>& visit) {
  // Goes down depth first. For {"a": ["b", {"c": 1}]} it visits a, b and c; the number is passed
  // over.
  if (value.is_string()) return visit(value.get<std::string>());
  if (!value.is_structured()) return;
  for (const auto& entry : value.items()) {
    // For an array, items() gives the position of an element as its key, and that is no text of
    // the data.
    if (value.is_object()) visit(entry.key());
    ForEachText(entry.value(), visit);
  }
}

// Both signs are needed: a sprite path such as Wheel#Wheel has the # but no bracket, and plain
// text may have a bracket but no #.
bool IsScript(const std::string& text) { return Text::Contains(text, "#") && Text::Contains(text, "("); }

// Finds nested calls as well, in the order they are written, and keeps repeats: #A(#B(2),#B(3))
// gives A, B, B. It only searches the text, so it also works on a script that would not parse.
std::vector<std::string> CalledFunctions(const std::string& script) {
  static const std::regex call(R"(#(\w+)\()");
  std::vector<std::string> names;
  for (std::sregex_iterator match(script.begin(), script.end(), call), end; match != end; ++match) {
    names.push_back((*match)[1]);
  }
  return names;
}

class ShippedData : public GameTest {
 protected:
  // The game is started for every test, because many of them compare the raw files with the loaded
  // configuration, and the preview test needs a live player as well.
  void SetUp() override {
    GameTest::SetUp();
    Start();
    files = ShippedFiles();
  }

  // Every script of the data, with where it stands.
  std::vector<std::pair<std::string, std::string>> Scripts() const {
    std::vector<std::pair<std::string, std::string>> scripts;
    for (const DataFile& file : files) {
      for (const auto& [id, components] : file.things.items()) {
        // The keys of objects are visited too, so a script that serves as a key is found. The id
        // noted is that of the whole thing, not of the component the script stands in.
        ForEachText(components, [&](const std::string& text) {
          if (IsScript(text)) scripts.emplace_back(id, text);
        });
      }
    }
    return scripts;
  }

  static ConfigContext& Configs() { return configContext(); }
  // Dereferences what it finds, so the id has to exist. Where that is itself the question,
  // HasConfig is asked first.
  static const ConfigEntity& Config(const std::string& id) { return *ConfigManager::GetConfig(id); }

  std::vector<DataFile> files;
};

TEST_F(ShippedData, NamesOnlyComponentsAndFieldsThatExist) {
  JsonContext strict;
  // Strict reading turns a field that the component does not have into an exception, where the
  // loader would pass over it.
  strict.isStrict = true;
  for (const DataFile& file : files) {
    for (const auto& [id, components] : file.things.items()) {
      for (const auto& [name, fields] : components.items()) {
        SCOPED_TRACE(fmt::format("{} of {} in {}", name, id, file.name));
        const int index = Configs().contextInfo().IndexOf(name);
        // An ASSERT, because the index picks the component type right below. A wrong field is only
        // an EXPECT, so the test goes on to the next component.
        ASSERT_GE(index, 0) << "there is no config component " << name;
        const ComponentType& type = Configs().contextInfo().componentTypes[index];
        // A fresh component to read into, dropped after the check; the loaded configuration is not
        // touched.
        const OwnedComponent component = type.New();
        EXPECT_NO_THROW(ReadJson(fields, type.reflect(), component.get(), strict));
      }
    }
  }
}

TEST_F(ShippedData, EverySpriteTemplateAndSoundResolves) {
  // Has to match the whole text: one word, a #, one word. A script is no match because of its
  // brackets.
  static const std::regex sprite(R"(^\w+#\w+$)");
  for (const DataFile& file : files) {
    for (const auto& [id, components] : file.things.items()) {
      ForEachText(components, [&](const std::string& text) {
        // The rockImage of a dungeon is only the stem of its picture names, so it is no sprite by
        // itself; the loop over the stages below checks the real names. The contains comes first
        // because operator[] on a const Json needs the key to be there.
        const bool isStoneFamily =
            components.contains("DungeonConfig") && text == components["DungeonConfig"]["rockImage"];
        if (std::regex_match(text, sprite) && !isStoneFamily) {
          EXPECT_TRUE(Sprite::Find(text)) << id << " shows " << text;
        }
        // A text is judged by how it begins, whatever field it stands in, so a new field that
        // holds such a path is covered without a change here.
        if (text.starts_with("Prefabs/")) {
          EXPECT_TRUE(ObjectTemplate::Load(text)) << id << " makes " << text;
        }
        if (text.starts_with("Sounds/")) {
          EXPECT_TRUE(AudioClip::Load(text)) << id << " plays " << text;
        }
      });
    }
  }

  // A rock shows its dungeon's stone in one picture for each stage of damage.
  for (const ConfigEntity& mine : ConfigManager::GetConfig(ConfigMatcher::DungeonConfig)) {
    // Stages count from 0 to one below ROCK_DAMAGE_STEP. A stem of Rocks#Slate would be looked up
    // as Rocks#Slate_0, then Rocks#Slate_1 and so on.
    for (int stage = 0; stage < Constants::Dungeon::ROCK_DAMAGE_STEP; ++stage) {
      const std::string path = fmt::format("{}_{}", mine.dungeonConfig().rockImage, stage);
      EXPECT_TRUE(Sprite::Find(path)) << mine.uniqueId().id << " shows " << path;
    }
  }

  // Every sound that the game plays by name.
  namespace Effects = Constants::Effects;
  // This list is kept by hand: a sound constant that is added to the game is checked only once it
  // is named here too.
  for (const char* sound : {Effects::BOARD_MUSIC,
                            Effects::META_MUSIC,
                            Effects::TAP,
                            Effects::TAP_BOOSTERS,
                            Effects::PACK_PURCHASED,
                            Effects::COIN_PURCHASED,
                            Effects::LEVEL_UP,
                            Effects::BIG_POD_LAND,
                            Effects::BIG_POD_TAKE_OFF,
                            Effects::ROCK_MINING,
                            Effects::DRONE_SHOOTING,
                            Effects::HERO_DAMAGE_TAKE,
                            Effects::HERO_DIE,
                            Effects::BOOSTER_POD_LAND,
                            Effects::BOOSTER_POD_DISAPPEAR,
                            Effects::BOOSTER_COLLECTED,
                            Effects::ENEMY_DAMAGE_TAKE,
                            Effects::ENEMY_DIE,
                            Effects::STAT_UPGRADED,
                            Effects::DUNGEON_COMPLETED,
                            Effects::DUNGEON_FAILED,
                            Effects::ORE_COLLECTED,
                            Effects::XP_COLLECTED,
                            Effects::ORDER_COMPLETED,
                            Effects::NEW_DUNGEON_UNLOCKED,
                            Effects::HERO_WALKING,
                            Effects::ROCK_DESTROY,
                            Effects::STAT_UPGRADE_SELECT}) {
    EXPECT_TRUE(AudioClip::Load(sound)) << sound;
  }
}

TEST_F(ShippedData, EveryIdThatOneThingGivesAnotherResolves) {
  const auto expectConfig = [](const std::string& id, auto has, const std::string& user) {
    // An unknown id becomes null, so that a missing thing and a thing of the wrong kind fail in
    // the same way, with the user and the id in the message.
    const ConfigEntityPtr config = ConfigManager::HasConfig(id) ? ConfigManager::GetConfig(id) : nullptr;
    EXPECT_TRUE(config && has(*config)) << user << " names " << id;
  };
  // An entry may carry more after a colon: rock_a:3 gives rock_a. Without a colon, find returns
  // npos and substr keeps the whole text.
  const auto idOf = [](const std::string& entry) { return entry.substr(0, entry.find(':')); };

  // This goes through the loaded configuration and not the files, so a mine that names no world is
  // checked with the one it took over from the mine before it.
  for (const ConfigEntity& mine : ConfigManager::GetConfig(ConfigMatcher::DungeonConfig)) {
    const DungeonConfigComponent& dungeon = mine.dungeonConfig();
    const std::string& user = mine.uniqueId().id;
    expectConfig(
        dungeon.worldId, [](const ConfigEntity& c) { return c.hasWorldConfig(); }, user);
    expectConfig(
        dungeon.boosterSetId, [](const ConfigEntity& c) { return c.hasDungeonBoostersConfig(); }, user);
    for (const auto& rocks : {dungeon.oreRocks, dungeon.specialOreRocks}) {
      for (const std::string& entry : rocks) {
        expectConfig(
            idOf(entry), [](const ConfigEntity& c) { return c.hasRockConfig(); }, user);
      }
    }
    for (const std::string& entry : dungeon.enemies) {
      expectConfig(
          idOf(entry), [](const ConfigEntity& c) { return c.hasEnemyConfig(); }, user);
    }
  }
  for (const ConfigEntity& rock : ConfigManager::GetConfig(ConfigMatcher::RockConfig)) {
    // A rock need not hold an ore; only an ore that is named has to exist.
    if (rock.rockConfig().oreId.empty()) continue;
    expectConfig(
        rock.rockConfig().oreId, [](const ConfigEntity& c) { return c.hasOreConfig(); }, rock.uniqueId().id);
  }
  for (const ConfigEntity& category : ConfigManager::GetConfig(ConfigMatcher::ShopCategory)) {
    for (const std::string& product : category.shopCategory().bundles) {
      expectConfig(
          product, [](const ConfigEntity& c) { return c.hasShopProductConfig(); }, category.uniqueId().id);
    }
  }
  for (const ConfigEntity& product : ConfigManager::GetConfig(ConfigMatcher::CurrencyShopProductConfig)) {
    // The map leads from a count of purchases to the costs at that count, and each cost names the
    // currency it is paid in.
    for (const auto& [count, costs] : product.currencyShopProductConfig().costMap) {
      for (const ShopCostData& cost : costs) {
        expectConfig(
            cost.currencyId, [](const ConfigEntity& c) { return c.hasCurrencyConfig(); }, product.uniqueId().id);
      }
    }
  }
  for (const ConfigEntity& currency : ConfigManager::GetConfig(ConfigMatcher::CurrencyConfig)) {
    // A currency without a shop category is allowed, as with a rock without an ore.
    if (currency.currencyConfig().shopCategory.empty()) continue;
    expectConfig(
        currency.currencyConfig().shopCategory, [](const ConfigEntity& c) { return c.hasShopCategory(); },
        currency.uniqueId().id);
  }
}

// Currencies, items, events, stats and products are found by id in one index, so no two may share one.
TEST_F(ShippedData, ThingsThatShareAnIndexHaveIdsOfTheirOwn) {
  for (const ConfigEntity& thing : Configs().GetEntities()) {
    // The flags add up as 0 or 1 each, so a thing that is both a currency and an item gives 2 and
    // fails. Things of none of these kinds, such as mines, give 0 and pass.
    const int kinds = thing.hasCurrencyConfig() + thing.hasItemConfig() + thing.hasEventConfig() +
                      thing.hasStatConfig() + thing.hasShopProductConfig();
    EXPECT_LE(kinds, 1) << thing.uniqueId().id;
  }
}

// A preview runs the functions in a sandbox: each says what it would grant, and nothing is granted.
TEST_F(ShippedData, EveryScriptRunsAsAPreviewAndGrantsNothing) {
  // The amounts of all currencies in the order of the context. As the lists are compared whole, a
  // currency that a script added would show up as well as a changed amount.
  const auto wealth = [] {
    std::vector<double> amounts;
    for (const MetaEntity& currency : metaContext().GetEntities(MetaMatcher::Currency)) {
      amounts.push_back(currency.currency().amount);
    }
    return amounts;
  };
  const std::vector<double> before = wealth();

  const std::vector<std::pair<std::string, std::string>> scripts = Scripts();
  // Without a script the loop would check nothing and the test would pass.
  ASSERT_FALSE(scripts.empty());
  for (const auto& [id, script] : scripts) {
    SCOPED_TRACE(id + ": " + script);
    FunctionData preview;
    // Has to be set before the calls are executed, since it is what makes them a preview and not a
    // grant.
    preview.isSandbox = true;
    preview.item = id;
    ScriptFunctions calls;
    // An ASSERT, because after a failed parse there are no calls to look at.
    ASSERT_NO_THROW(calls = ZarnScript::ParseFunctions(script));
    EXPECT_FALSE(calls.empty());
    for (const ScriptFunction& call : calls) EXPECT_NO_THROW(call->Execute(&preview));
  }
  // Two frames run before the comparison, so that a grant which only takes effect through the
  // game's systems would be seen.
  RunFrames(2);
  EXPECT_EQ(wealth(), before);
}

// What the shipped game must not offer, because nothing in it would deliver: these functions and
// components have their paths covered by test data only.
TEST_F(ShippedData, OffersOnlyWhatTheGameDelivers) {
  const std::set<std::string> undelivered{"AddStatToken",   "AddSelectableStatToken", "GetRandomStatToken",
                                          "AddBonusReward", "AddTrainingCard",        "GetRandomItem",
                                          "RandomNumber"};
  for (const auto& [id, script] : Scripts()) {
    // The names come from the text of the script, so a call nested in the arguments of another is
    // caught too.
    for (const std::string& name : CalledFunctions(script))
      EXPECT_FALSE(undelivered.contains(name)) << id << ": " << name;
  }

  for (const DataFile& file : files) {
    for (const auto& [id, components] : file.things.items()) {
      // Looked for in the files themselves, under every id, so the test does not depend on what
      // the loader does with such a component.
      for (const char* component :
           {"RewardedShopProductConfig", "StatTokenConfig", "BonusRewardConfig", "TrainingCardConfig", "TaskConfig",
            "TasksConfig", "RewardConfig", "GeneralRewardConfig", "DailyRewardConfig"}) {
        EXPECT_FALSE(components.contains(component)) << id << " in " << file.name << " has " << component;
      }
      if (components.contains("ShopProductConfig")) {
        // The component itself is allowed; these two of its fields are not.
        EXPECT_FALSE(components["ShopProductConfig"].contains("trigger")) << id;
        EXPECT_FALSE(components["ShopProductConfig"].contains("purchasableFuncScript")) << id;
      }
    }
  }
  for (const ConfigEntity& mine : ConfigManager::GetConfig(ConfigMatcher::DungeonConfig)) {
    EXPECT_TRUE(mine.dungeonConfig().trainingCardRewards.empty()) << mine.uniqueId().id;
  }

  // Items are a collection: they must not change a run.
  for (const ConfigEntity& item : ConfigManager::GetConfig(ConfigMatcher::ItemConfig)) {
    const ItemConfigComponent& config = item.itemConfig();
    // These are the neutral values: a factor of 1 and an added chance of 0 leave the numbers of a
    // run as they are.
    for (float multiplier : config.damageMultiplier) EXPECT_EQ(multiplier, 1) << item.uniqueId().id;
    EXPECT_EQ(config.attackSpeedMultiplier, 1) << item.uniqueId().id;
    EXPECT_EQ(config.critChance, 0) << item.uniqueId().id;
    EXPECT_TRUE(config.statType.empty()) << item.uniqueId().id;
  }
}

// A preview and the grant draw apart, so whatever a card shows before the purchase has to be fixed.
TEST_F(ShippedData, ProductsAndWheelCellsGrantFixedAmounts) {
  // A draw counts wherever it stands in the script: #A(#RandomValue(1,5)) gives the names A and
  // RandomValue, and the second one fails.
  const auto expectFixed = [](const std::string& id, const std::string& script) {
    for (const std::string& name : CalledFunctions(script)) {
      EXPECT_NE(name, "RandomValue") << id << ": " << script;
      EXPECT_NE(name, "WeightedRandom") << id << ": " << script;
    }
  };
  for (const ConfigEntity& product : ConfigManager::GetConfig(ConfigMatcher::ShopProductConfig)) {
    const std::string& id = product.uniqueId().id;
    const std::string& content = product.shopProductConfig().content;
    // A chest is the one product whose content is a draw, and its card says so.
    if (!Text::Contains(content, "#OpenChest(")) expectFixed(id, content);
  }
  // The key of a reward is the script of its cell and the value is its weight in the draw. A cell
  // with a weight of 0 would be shown on the wheel but could not come up.
  for (const auto& [cell, weight] : Config("fortune_wheel_data").fortuneWheelConfig().rewards) {
    expectFixed("the wheel", cell);
    // The exception made for chests among the products does not hold for the wheel.
    EXPECT_FALSE(Text::Contains(cell, "#OpenChest(")) << cell;
    EXPECT_GT(weight, 0) << cell;
  }
}

TEST_F(ShippedData, ProductsHaveWhatTheShopNeeds) {
  for (const DataFile& file : files) {
    for (const auto& [id, components] : file.things.items()) {
      if (!components.contains("ShopProductConfig")) continue;
      SCOPED_TRACE(id);
      // Asked of the file, because there it shows whether the field was written at all; a loaded
      // component has some value either way.
      EXPECT_TRUE(components["ShopProductConfig"].contains("purchaseAmount"));
      // The loops below read the currency configuration of every product without asking whether it
      // has one, so they rely on this.
      for (const char* needed : {"CurrencyShopProductConfig", "Prefab", "Info"}) {
        EXPECT_TRUE(components.contains(needed)) << needed;
      }
    }
  }

  int freeProducts = 0;
  for (const ConfigEntity& product : ConfigManager::GetConfig(ConfigMatcher::ShopProductConfig)) {
    SCOPED_TRACE(product.uniqueId().id);
    // Once the free unit is gone it sells at its price.
    for (const auto& [count, costs] : product.currencyShopProductConfig().costMap) {
      for (const ShopCostData& cost : costs) EXPECT_GT(cost.currencyAmount, 0);
    }
    if (product.hasTimedShopProductConfig()) {
      const TimedShopProductConfigComponent& timed = product.timedShopProductConfig();
      // Each condition adds 0 or 1. A duration together with a cron expression gives 2, and a
      // product with none of the three gives 0; both fail.
      EXPECT_EQ((timed.duration > 0) + timed.refreshCronExpression.has_value() + timed.endTime.has_value(), 1)
          << "a timed product runs by one clock";
    }
    if (!product.hasFreeShopProductConfig()) continue;
    ++freeProducts;
    // A free product gives one unit, and its purchaseAmount has to be -1, with a cron expression
    // as its one clock.
    EXPECT_EQ(product.freeShopProductConfig().amount, 1);
    EXPECT_EQ(product.shopProductConfig().purchaseAmount, -1);
    EXPECT_TRUE(product.hasTimedShopProductConfig() && product.timedShopProductConfig().refreshCronExpression)
        << "a free product comes back on a schedule";
  }
  // At least one free product has to exist, or the checks on free products above would have tested
  // nothing.
  EXPECT_GE(freeProducts, 1);

  // The load lets a chest slot without calls through; opening it would fail after the price is paid.
  for (const ConfigEntity& chest : ConfigManager::GetConfig(ConfigMatcher::ChestConfig)) {
    // The slots are checked one by one, so a chest fails even if just one of several slots is
    // empty.
    for (const ChestRewardData& slot : chest.chestConfig().rewardPool) {
      EXPECT_FALSE(slot.rewardFunctions.empty()) << chest.uniqueId().id;
    }
  }
}

TEST_F(ShippedData, TheCampaignHoldsTogether) {
  const ConfigEntities mines = ConfigManager::GetConfig(ConfigMatcher::DungeonConfig);
  const std::vector<OrderLevelData>& orderRows = Config("mn_main_order_config").orderConfig().levels;
  // An ASSERT, because the loop takes the row of each mine by its position. There may be more rows
  // than mines.
  ASSERT_GE(orderRows.size(), mines.size()) << "every mine has a row of orders";

  int position = 0;
  for (const ConfigEntity& mine : mines) {
    const DungeonConfigComponent& dungeon = mine.dungeonConfig();
    SCOPED_TRACE(mine.uniqueId().id);
    // Counts up as it compares, so from here on position is that of this mine, starting at 1. The
    // macro evaluates its arguments once, so the count cannot run ahead.
    EXPECT_EQ(dungeon.dungeonLevel, ++position) << "mines stand in the files in the order they are played";

    // An order asks for one ore of its mine, as much as a row draws. One full bag has to be able to cover it.
    const OrderLevelData& row = orderRows.at(position - 1);
    // Together these say 1 <= least <= most <= collectGoal. With a collectGoal of 60, a row of 20
    // to 60 passes and one of 20 to 61 fails.
    EXPECT_LE(1, row.orderMinReq);
    EXPECT_LE(row.orderMinReq, row.orderMaxReq);
    EXPECT_LE(row.orderMaxReq, dungeon.collectGoal);
    EXPECT_FALSE(dungeon.oreRocks.empty());
    for (const std::string& entry : dungeon.oreRocks) {
      // Goes from the entry to the rock and on to its ore. The test of ids lets a rock without an
      // ore pass, but one that is listed under oreRocks has to have an ore here.
      const std::string ore = Config(entry.substr(0, entry.find(':'))).rockConfig().oreId;
      EXPECT_TRUE(ConfigManager::HasConfig(ore) && Config(ore).hasOreConfig()) << entry;
    }
  }

  int levelsToGain = 0;
  for (const ConfigEntity& stat : ConfigManager::GetConfig(ConfigMatcher::StatConfig)) {
    // A stat starts at level 1, so a maxLevel of 9 leaves 8 levels to gain.
    levelsToGain += stat.statConfig().maxLevel - 1;
  }
  const std::vector<double>& prices = configContext().statsConfig().upgradePrices;
  // All stats draw on one list of prices. Two stats with a maxLevel of 9 and 5 have 8 + 4 = 12
  // levels to gain and need 13 prices, so a new stat or a higher maxLevel calls for more prices.
  EXPECT_EQ(prices.size(), levelsToGain + 1) << "one price for each level, and one more";

  // The first run fills an order, and whichever order it is pays for the first upgrade.
  const DungeonConfigComponent& first = mines[0].dungeonConfig();
  for (const std::string& entry : first.oreRocks) {
    const ConfigEntity& ore = Config(Config(entry.substr(0, entry.find(':'))).rockConfig().oreId);
    // Takes the worst case: the smallest order, for each ore the first mine may ask for. With a
    // sell value of 5 and a least order of 10 the first upgrade may cost up to 50.
    EXPECT_GE(ore.oreConfig().sellValue * orderRows.front().orderMinReq, prices.front()) << entry;
  }
  EXPECT_GE(first.collectGoal, orderRows.front().orderMaxReq);

  // A new player starts with energy at the very limit up to which it recharges, neither below nor
  // above it.
  EXPECT_EQ(Config("energy").currencyConfig().initialAmount, Config("energy").currencyRechargeConfig().max);
  // The wheel is open from the start, as it asks for no xp.
  EXPECT_EQ(Config("event_fortune_wheel").eventConfig().unlockXp, 0);
}

}  // namespace
