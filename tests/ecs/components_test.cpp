/*
 * Checks that components survive the way from JSON text to fields and back. Load and Write find a
 * component type by its name in the context's info and use its reflection, so the tests need no
 * code per component. Config components also turn their raw texts into ready fields while loading,
 * and a bad text has to fail there. The last test works on a single stat, without any entity.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "ecs/meta.h"

namespace {

using testing::ElementsAre;

// The text is read before the component is added, so a text that cannot be read leaves the entity
// as it was.
void Load(Entity& entity, std::string_view name, std::string_view text) {
  const int index = entity.contextInfo().IndexOf(name);
  const ComponentType& type = entity.contextInfo().componentTypes[index];
  OwnedComponent component = type.New();
  ReadJsonText(text, type.reflect(), component.get());
  entity.AddComponent(index, std::move(component));
}

std::string Write(Entity& entity, std::string_view name) {
  const int index = entity.contextInfo().IndexOf(name);
  return WriteJsonText(entity.contextInfo().componentTypes[index].reflect(), entity.GetComponent(index));
}

// Each test gets contexts of its own, not the shared ones. The config entity is created from them,
// so it must stay declared after them.
struct Components : testing::Test {
  Contexts contexts;
  ConfigEntity& config = contexts.config.CreateEntity();
};

TEST_F(Components, SavedOnesReadBackByName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Currency", R"({"amount":150.0})"},
      {"CustomerOrder", "{}"},
      {"Order", R"({"requirements":{"tin":2,"copper":3}})"},
      {"TaskSet", R"({"expireTime":null})"},
      {"PurchasedProducts",
       R"({"products":{"pack":{"totalCount":2,"lastPurchases":["2024-03-05T07:08:09Z"]}},"expiredProducts":{}})"},
  };
  MetaEntity& entity = contexts.meta.CreateEntity();
  // The comparison is by character, so the cases are spelled just as the writer does it: no
  // spaces, and 150.0 rather than 150.
  for (const auto& [name, text] : cases) {
    Load(entity, name, text);
    EXPECT_EQ(Write(entity, name), text);
  }
  EXPECT_TRUE(entity.isCustomerOrder());

  // A null map is read as an empty one, so users of the bag need not check for null.
  Load(entity, "Bag", R"({"ores":null})");
  EXPECT_TRUE(Require(entity.bag().ores).empty());
}

TEST_F(Components, EveryOneCanBeDumped) {
  // Fresh components hold only default values, so this also shows that writing copes with unset
  // fields.
  for (ContextCore* context : contexts.allContexts()) {
    for (const ComponentType& type : context->contextInfo().componentTypes) {
      EXPECT_NO_THROW(WriteJsonText(type.reflect(), type.New().get())) << type.name;
    }
  }
  GameEntity& hero = contexts.game.CreateEntity();
  GameEntity& enemy = contexts.game.CreateEntity();
  hero.AddTarget(enemy, 1);
  hero.AddGridElementPosition({1, 2, 3});
  // A referenced entity is written as its index alone, which keeps a dump from running on into the
  // other entity's components.
  EXPECT_EQ(Write(hero, "Target"), R"({"entity":{"index":1},"creationIndex":1})");
  EXPECT_EQ(Write(hero, "GridElementPosition"), R"({"position":{"x":1,"y":2,"z":3}})");
}

TEST_F(Components, ConfigTextsBecomeReadyFields) {
  // Entries are trimmed, but a blank one between two commas is kept as an empty tag.
  Load(config, "Tag", R"({"tags":" shop , ,daily"})");
  EXPECT_THAT(config.tag().tagList, ElementsAre("shop", "", "daily"));
  EXPECT_EQ(ContextsExtensions::GetEntitiesWithTag(contexts.config, "daily").size(), 1u);

  Load(config, "StatsConfig", R"({"upgradePriceValues":"10, 12.5"})");
  EXPECT_THAT(contexts.config.statsConfig().upgradePrices, ElementsAre(10, 12.5));

  Load(config, "CurrencyShopProductConfig", R"({"cost":["1: 5+diamond, 99.5 + gold", "10:40+diamond"]})");
  // The first key is the number before the colon, the second the place in the comma list, so this
  // is 99.5 gold.
  const ShopCostData& cost = config.currencyShopProductConfig().costMap.at(1).at(1);
  EXPECT_EQ(cost.currencyId, "gold");
  EXPECT_EQ(cost.currencyAmount, 99.5);

  // Weights pair up with rarities by place and may be numbers or texts. The row has two weights
  // for three rarities, so Epic gets no entry.
  Load(config, "ItemChestConfig", R"({"weights":{"2":[70,"25.5"],"rarities":["Common","Rare","Epic"]}})");
  EXPECT_EQ(config.itemChestConfig().weightMap.at(2).size(), 2u);
  EXPECT_EQ(config.itemChestConfig().weightMap.at(2).at(ItemRarity::Rare), 25.5f);

  Load(config, "DailyRewardConfig", R"({"dayRewardPool":{"3":["-","","no calls"]}})");
  EXPECT_EQ(config.dailyRewardConfig().dayRewardPoolList.at(3).size(), 1u);

  Load(config, "TimedShopProductConfig", R"({"refreshCron":"0 0 * * *","endTimeEpoch":86400})");
  // 86400 seconds are one day after the start of 1970.
  EXPECT_EQ(config.timedShopProductConfig().endTime, DateTime::Utc(1970, 1, 2));
  EXPECT_TRUE(config.timedShopProductConfig().refreshCronExpression);

  Load(config, "HeroConfig", R"({"baseStats":{"CRITICAL_CHANCE":0.1}})");
  EXPECT_EQ(config.heroConfig().baseStats.at(StatTypes::CRIT_CHANCE), 0.1);
}

TEST_F(Components, MalformedConfigTextsFailTheLoad) {
  // The cases include a cost without a currency, the same key twice, weights without rarities, a
  // rarity in the wrong case and more weights than rarities. The last text has its own raw string
  // delimiter because it contains a bracket followed by a quote, which would end a plain one.
  const std::pair<const char*, const char*> cases[] = {
      {"GeneralRewardConfig", R"({"dungeonRewardValues":"1,2.5"})"},
      {"ChestConfig", R"({"rewardPool":[{}]})"},
      {"CurrencyShopProductConfig", R"({"cost":["1"]})"},
      {"CurrencyShopProductConfig", R"({"cost":["1:5"]})"},
      {"CurrencyShopProductConfig", R"({"cost":["1:5+gold","1:6+gold"]})"},
      {"ItemChestConfig", R"({"weights":{"1":[1]}})"},
      {"ItemChestConfig", R"({"weights":{"rarities":["common"]}})"},
      {"ItemChestConfig", R"({"weights":{"rarities":["Rare"],"1":[1,2]}})"},
      {"PlayerLevelConfig", R"json({"levels":[{"reward":"#Unregistered()"}]})json"},
  };
  for (const auto& [name, text] : cases) EXPECT_THROW(Load(config, name, text), std::exception) << text;
}

TEST(UnitStats, AddBeforeTheyMultiplyAndCountATargetOnlyWhenAsked) {
  UnitStatData stat{.baseValue = 10};
  stat.buffs["double"] = {StatModifierType::MUL, "", 2};
  stat.buffs["plus"] = {StatModifierType::ADD, "", 5};
  stat.buffs["slayer"] = {StatModifierType::MUL, "boss", 3};
  // The buffs were put straight into the map, so the stored result has to be brought up to date
  // before it is read.
  stat.UpdateFinal();
  // (10 + 5) * 2 = 30. With boss and a base of 1 it is (1 + 5) * 2 * 3 = 36.
  EXPECT_EQ(stat.GetFinalValue(), 30);
  EXPECT_EQ(stat.GetFinalValue({"boss"}, 1), 36);

  // The digest of the empty text begins d4 1d 8c d9.
  EXPECT_EQ(static_cast<uint32_t>(StatAttribute().index()), 0xd98c1dd4u);
}

}  // namespace
