/*
 * Follows configuration from JSON text and asset files into entities of the config context, and
 * then checks how meta entities are turned into component maps and back. Loads add up: a later
 * text extends entities that an earlier one made, and what was there first wins. Several tests
 * compare the whole error log, so an additional message fails them as well as a missing one.
 */
#include "ecs/config.h"
#include "core/config/config_manager.h"
#include "core/config/data_service.h"
#include "core/save/entity_serialization.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "support/host/host_test.h"

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using namespace EntitySerializationExtensions;

namespace {

std::vector<std::string> Ids(const ConfigEntities& entities) {
  std::vector<std::string> ids;
  for (ConfigEntity& entity : entities) ids.push_back(entity.uniqueId().id);
  return ids;
}

// Starts just the two services that these tests need. The member data has its initializer run
// before the constructor's body, so the service already exists when it is registered there.
struct ConfigTest : HostTest {
  ConfigTest() {
    ServiceLocator locator;
    locator.RegisterService<ILifecycleService>(MakeService<LifecycleService>());
    locator.RegisterService<DataService>(data);
    AppServices::Start(locator);
  }

  DataService& data = MakeService<DataService>();
};

TEST_F(ConfigTest, ARepeatedIdMergesAndTheFirstValueStays) {
  // Component names must match exactly, so "oreConfig" is passed over like any unknown name, and
  // its value of 1 is not even checked. The second zinc keeps the sellValue of 2, logs one error
  // and still contributes Ore and Tag. Spaces around the tags are trimmed.
  const auto named = ConfigManager::LoadJsonData(R"({
    "zinc": {"OreConfig": {"sellValue": 2}, "oreConfig": 1, "FromAnotherGame": {}},
    "amber": {"Unknown": {}, "OreConfig": null},
    "zinc": {"OreConfig": {"sellValue": 9}, "Ore": {}, "Tag": {"tags": " soft , grey"}}})");
  // The null in the first text added no component, so amber takes this OreConfig without an error;
  // its id, however, cannot be replaced.
  ConfigManager::LoadJsonData(R"({"amber": {"OreConfig": {"sellValue": 4}, "UniqueId": {"id": "other"}}})");

  // The result of a load has one entry for each key in the text, so zinc appears twice although
  // both entries are the same entity. The context below holds it once.
  EXPECT_THAT(Ids(named.value()), ElementsAre("zinc", "amber", "zinc"));
  EXPECT_THAT(Ids(ConfigManager::GetConfig(ConfigMatcher::OreConfig)), ElementsAre("zinc", "amber"));
  EXPECT_EQ(ConfigManager::GetConfig("zinc")->oreConfig().sellValue, 2);
  EXPECT_TRUE(ConfigManager::GetConfig("zinc")->isOre());
  EXPECT_THAT(Ids(ContextsExtensions::GetEntitiesWithTag(Contexts::sharedInstance().config, "grey")),
              ElementsAre("zinc"));
  EXPECT_THAT(TakeLog(LogType::Error), ElementsAre("OreConfig component is already added to zinc data!",
                                                   "UniqueId component is already added to amber data!"));
}

TEST_F(ConfigTest, MalformedTextIsAnError) {
  // Empty text gives an empty result, while text that is present but malformed throws.
  EXPECT_FALSE(ConfigManager::LoadJsonData(""));
  for (const char* text : {"{", "[]", R"({"a": 1})", R"({"a": {"Ore": "null"}})", R"({"a": {"OreConfig": []}})",
                           R"({"a": {"OreConfig": {"sellValue": "dear"}}})",
                           R"({"a": {"GeneralRewardConfig": {"dungeonRewardValues": "1, x"}}})"}) {
    EXPECT_THROW(ConfigManager::LoadJsonData(text), JsonError) << text;
  }
}

TEST_F(ConfigTest, LookupsLogWhatTheyMiss) {
  ConfigManager::LoadJsonData(R"({"zinc": {}})");
  GameEntity& rock = Contexts::sharedInstance().game.CreateEntity();
  rock.AddConfigId("zinc");
  EXPECT_EQ(ConfigManager::GetConfig(rock)->uniqueId().id, "zinc");

  // Both operands must be false, so both lookups of each line really run. Each missing id is asked
  // for twice, here and on the next line, but leaves a single message.
  EXPECT_FALSE(ConfigManager::HasConfig("") || ConfigManager::HasConfig("tin"));
  EXPECT_FALSE(ConfigManager::GetConfig("") || ConfigManager::GetConfig("tin"));
  // An entity is looked up by its config id, which is why the message names zinc: it has a config
  // entry but no meta entry.
  EXPECT_FALSE(ConfigManager::GetMetaEntity("") || ConfigManager::GetMetaEntity(rock));
  EXPECT_THAT(TakeLog(LogType::Error), ElementsAre("Config id cannot be null", "Config entry not found tin",
                                                   "Meta id cannot be null", "Meta entry not found zinc"));
}

TEST_F(ConfigTest, TheLoaderReadsTheIndexInOrderAndReportsSlowFiles) {
  WriteAsset("Other/Index.json", R"(["Small", "Large"])");
  WriteAsset("Other/Small.json", R"({"b": {}})");
  // The trailing spaces are valid JSON and merely make the file slow enough to have its progress
  // reported.
  WriteAsset("Other/Large.json", R"({"a": {}})" + std::string(2'000'000, ' '));
  std::vector<std::string> loaded;
  data.ConfigDataLoader().RegisterPostLoadMethod("Large", [&](const ConfigEntities& read) { loaded = Ids(read); });
  // The first method registered for a name stays, so this second one must not run.
  data.ConfigDataLoader().RegisterPostLoadMethod("Large", [](const ConfigEntities&) { FAIL(); });

  std::set<std::pair<int, int>> reported;
  bool isDone = false;
  data.LoadCustomConfig(
      "Other", [&](int index, int count, float) { reported.emplace(index, count); }, [&] { isDone = true; });
  ASSERT_TRUE(RunUntil([&] { return isDone; }));
  // Progress may be reported repeatedly, and the set folds that together. Index 1 of 2 is Large;
  // Small finishes without a report.
  EXPECT_THAT(reported, ElementsAre(std::pair(1, 2)));
  EXPECT_THAT(loaded, ElementsAre("a"));
  // The entities follow the index, Small before Large, and not the alphabet.
  EXPECT_THAT(Ids(Contexts::sharedInstance().config.GetEntities()), ElementsAre("b", "a"));
}

TEST_F(ConfigTest, AMissingIndexFailsTheApplication) {
  // No frame is run before the check, so the failure must be known as soon as the call returns.
  data.LoadCustomConfig("Nowhere", {}, [] { FAIL(); });
  EXPECT_THAT(Application::Failure().value_or(""), AllOf(HasSubstr("Nowhere/Index"), HasSubstr("missing")));
}

using EntitySerializationTest = HostTest;

TEST_F(EntitySerializationTest, MapsAreCopiesInOrderOfCreation) {
  MetaContext& meta = Contexts::sharedInstance().meta;
  MetaEntity& order = meta.CreateEntity();
  MetaEntity& bare = meta.CreateEntity();
  MetaEntity& gold = meta.CreateEntity();
  gold.AddUniqueId("gold");
  gold.AddCurrency(250);
  bare.SetLocked(true);
  order.AddOrder(MakeMap<std::string, int>({{"tin", 2}}));
  order.SetCustomerOrder(true);

  // The entities are given in reverse, but the maps follow their creation. The bare entity has
  // none of the chosen components and gets no map at all.
  const ComponentMapList maps = ToComponentMapList(
      {&gold, &bare, &order},
      OnlyComponents<UniqueIdComponent, CurrencyComponent, OrderComponent, CustomerOrderComponent>());
  // Emptying the live map after the copy shows that the maps share nothing with the entity.
  order.order().requirements->clear();
  EXPECT_EQ(ToJson(maps), R"([{"CustomerOrder":{},"Order":{"requirements":{"tin":2}}},)"
                          R"({"Currency":{"amount":250.0},"UniqueId":{"id":"gold"}}])");
}

TEST_F(EntitySerializationTest, UnknownNamesAndFieldsAreSkipped) {
  // The first map has just a wrongly cased name, so its entity is still created but stays empty.
  // In the second, the unknown component and the unknown field are dropped and the rest is kept.
  const auto maps = FromJson<ComponentMapList>(R"([{"currency": {}}, {"Level": {"value": 3, "old": 1}, "Gone": 5}])");
  const MetaEntities entities = DeserializeGroup(Contexts::sharedInstance().meta, maps);
  ASSERT_EQ(entities.size(), 2u);
  EXPECT_TRUE(ToComponentMap(entities[0]).empty());
  EXPECT_EQ(ToJson(ToComponentMap(entities[1])), R"({"Level":{"value":3}})");
}

}  // namespace
