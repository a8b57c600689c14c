/*
 * Checks the entity runtime below the event systems: component numbering, entity and component
 * reuse, groups, collectors, matchers, unique components, indices and cleanup. Most tests change
 * entities through a fresh set of contexts and then compare creation indices, which count from 0
 * in each context and so tell both which entities were found and in what order. Several tests
 * depend on what still holds an entity, because a destroyed one is reused, under a new number,
 * only after the last reference to it is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ecs/config.h"
#include "ecs/custom_indices.h"
#include "ecs/game.h"
#include "ecs/game_systems.h"
#include "ecs/input.h"
#include "ecs/input_systems.h"
#include "ecs/meta.h"
#include "ecs/meta_systems.h"
#include "ecs/quest.h"

namespace {

using namespace ContextsExtensions;
using testing::ElementsAre;
using testing::IsEmpty;

template <class T>
std::vector<int> Numbers(const EntityList<T>& entities) {
  std::vector<int> numbers;
  for (const T& entity : entities) numbers.push_back(entity.creationIndex());
  return numbers;
}

struct Entities : testing::Test {
  GameEntity& WithHealth(double health) {
    GameEntity& entity = game.CreateEntity();
    entity.AddHealth(health, health);
    return entity;
  }

  Contexts contexts;
  GameContext& game = contexts.game;
};

TEST_F(Entities, AreNumberedByClassNameIgnoringCaseWithListenersAmongThem) {
  std::vector<size_t> counts;
  for (ContextCore* context : contexts.allContexts()) counts.push_back(context->contextInfo().componentTypes.size());
  EXPECT_THAT(counts, ElementsAre(64, 196, 5, 157, 20));

  // These numbers are places in the sorted list of class names, so a new component moves up every
  // one that sorts after it, and the expected values here must follow.
  EXPECT_EQ(GameComponentsLookup::Camera, 25);
  EXPECT_EQ(GameComponentsLookup::Scene, 154);
  EXPECT_EQ(GameComponentsLookup::Spawned, 162);
  EXPECT_EQ(MetaComponentsLookup::AdFree, 1);
  EXPECT_EQ(MetaComponentsLookup::MetaBagListener, 88);
  EXPECT_EQ(ConfigComponentsLookup::CurrencyShopProductConfig, 8);
  EXPECT_EQ(QuestComponentsLookup::Task, 15);
  EXPECT_EQ(game.contextInfo().IndexOf("Health"), 85);
  // Names are looked up with their case, unlike the sorting; -1 means not found.
  EXPECT_EQ(game.contextInfo().IndexOf("health"), -1);
  EXPECT_EQ(GameComponentsLookup::componentTypes[25].id, typeid(CameraComponent));
}

TEST_F(Entities, RefuseMisuseAndStayAsTheyWere) {
  GameEntity& entity = WithHealth(5);
  EXPECT_THROW(entity.AddHealth(1, 1), EntityError);
  EXPECT_EQ(entity.health().current, 5);
  EXPECT_THROW(entity.position(), EntityError);
  EXPECT_THROW(entity.RemovePosition(), EntityError);

  entity.Destroy();
  EXPECT_FALSE(entity.hasHealth());
  // Destroyed is a component like others and goes with the rest, so it does not tell that an
  // entity was destroyed.
  EXPECT_FALSE(entity.isDestroyed());
  EXPECT_THROW(entity.ReplaceHealth(1, 1), EntityError);
  EXPECT_THROW(entity.SetEnemy(true), EntityError);
  // Taking away a flag that is not there changes nothing, so even a destroyed entity accepts it.
  EXPECT_NO_THROW(entity.SetEnemy(false));
  EXPECT_THROW(entity.Destroy(), EntityError);
}

TEST_F(Entities, PoolTheirComponentsAndShareCollections) {
  GameEntity& first = WithHealth(5);
  // Replacing puts another component in place instead of writing into this one, so the reference
  // still reads 5. The displaced component then goes to the next entity that needs health, and
  // would read 9 from there on.
  const HealthComponent& displaced = first.health();
  first.ReplaceHealth(4, 5);
  EXPECT_EQ(displaced.current, 5);
  EXPECT_EQ(&WithHealth(9).health(), &displaced);

  const auto ores = MakeMap<std::string, int>({{"copper", 1}});
  IBagEntity& bag = contexts.meta.CreateEntity();
  bag.AddBag(ores);
  // The argument comes out of the very component that is being replaced, so the map must survive
  // the exchange.
  bag.ReplaceBag(bag.bag().ores);
  EXPECT_EQ(bag.bag().ores, ores);
}

TEST_F(Entities, AreReusedOnlyOnceNothingHoldsThem) {
  GameEntity& entity = game.CreateEntity();
  GameEntityRef kept = entity;
  entity.Destroy();
  EXPECT_FALSE(kept);
  EXPECT_THROW(kept->isEnemy(), std::exception);
  // kept still holds the destroyed entity, so a different one is handed out, with number 1, and
  // the old one keeps its number 0. Once kept lets go, the old one is reused as number 2.
  EXPECT_NE(&game.CreateEntity(), &entity);
  EXPECT_EQ(entity.creationIndex(), 0);

  kept = {};
  EXPECT_EQ(&game.CreateEntity(), &entity);
  EXPECT_EQ(entity.creationIndex(), 2);

  contexts.Reset();
  EXPECT_EQ(game.count(), 0);
  EXPECT_EQ(game.CreateEntity().creationIndex(), 0);
}

TEST_F(Entities, MadeAheadServeAsNewOnesAndComeInCreationOrder) {
  GameEntity& before = WithHealth(1);
  game.KeepSpareEntities(3);
  EXPECT_FALSE(game.PrepareSpare(std::chrono::steady_clock::now() - std::chrono::seconds(1)));
  const auto later = std::chrono::steady_clock::now() + std::chrono::hours(1);
  EXPECT_TRUE(game.PrepareSpare(later));
  EXPECT_EQ(game.spareEntityCount(), 3);
  EXPECT_EQ(game.count(), 1) << "A spare entity is no entity yet";

  // The group is made when entity 0 already has health and lists it; the collector sees only what
  // changes from here on, so it starts at 1. Four entities are then made from three spare ones,
  // the fourth on demand.
  const GameGroup group = game.GetGroup(GameMatcher::Health);
  GameCollector added = game.CreateCollector(GameMatcher::Health);
  std::vector<GameEntity*> made;
  for (double health : {2, 3, 4, 5}) made.push_back(&WithHealth(health));
  EXPECT_EQ(game.spareEntityCount(), 0);
  EXPECT_THAT(Numbers(group.Snapshot()), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(Numbers(added.Take()), ElementsAre(1, 2, 3, 4));
  for (GameEntity* entity : made) EXPECT_NE(entity, &before);
  EXPECT_EQ(made[2]->health().current, 4);

  // Those used up are made again, and a destroyed entity counts among the spare ones.
  made[0]->Destroy();
  // Take has emptied the collector, so nothing holds the destroyed entity and it is spare at once.
  // Two more fill the stock up to 3.
  EXPECT_EQ(game.spareEntityCount(), 1);
  EXPECT_TRUE(game.PrepareSpare(later));
  EXPECT_EQ(game.spareEntityCount(), 3);
  EXPECT_EQ(game.CreateEntity().creationIndex(), 5);
  EXPECT_THAT(Numbers(group.Snapshot()), ElementsAre(0, 2, 3, 4));
}

TEST(EntityHandles, MayOutliveTheirContext) {
  auto contexts = std::make_unique<Contexts>();
  GameGroup group = contexts->game.GetGroup(GameMatcher::Enemy);
  GameCollector collector = contexts->game.CreateCollector(GameMatcher::Enemy);
  const GameEntityRef kept = contexts->game.CreateEntity();
  kept->SetEnemy(true);
  // The entity now owns a callback that holds a reference to the entity itself. Tearing down the
  // contexts has to cope with that circle.
  kept->AddProjectileCheck([kept](GameEntity&) { return true; });
  const GameEntities snapshot = group.Snapshot();

  contexts.reset();
  EXPECT_FALSE(kept);
  // An entity in a snapshot can still be asked after its context is gone, and has lost its
  // components; a group can no longer answer.
  EXPECT_FALSE(snapshot[0].isEnemy());
  EXPECT_THROW(group.count(), std::exception);
}

TEST_F(Entities, GroupsListByCreationWhileCollectorsKeepTheOrderOfChange) {
  const auto matcher = GameMatcher::AllOf(GameMatcher::Health).NoneOf(GameMatcher::Destroyed);
  GameEntity& a = game.CreateEntity();
  GameEntity& b = WithHealth(1);
  const GameGroup group = game.GetGroup(matcher);
  GameCollector added = game.CreateCollector(matcher);
  GameCollector removed = game.CreateCollector(matcher.Removed());
  WithHealth(1);
  a.AddHealth(1, 1);
  b.ReplaceHealth(1, 1);
  a.ReplaceHealth(2, 2);
  // Replacing counts as leaving and entering again, so b and a are in both collectors. Added sees
  // 2, 0, 1 and then 0 once more, which keeps its first place; removed sees 1, then 0.
  EXPECT_THAT(Numbers(group.Snapshot()), ElementsAre(0, 1, 2));
  EXPECT_THAT(Numbers(added.Take()), ElementsAre(2, 0, 1));
  EXPECT_THAT(Numbers(removed.Take()), ElementsAre(1, 0));

  // Destroying takes Destroyed away before Health, which must not let the entity back in.
  a.SetDestroyed(true);
  a.Destroy();
  EXPECT_THAT(Numbers(group.Snapshot()), ElementsAre(1, 2));
  EXPECT_TRUE(added.empty());

  added.Deactivate();
  b.ReplaceHealth(3, 3);
  EXPECT_TRUE(added.empty());
  // Activating does not catch up on the change made while the collector was off; only the next one
  // counts.
  added.Activate();
  b.ReplaceHealth(3, 3);
  EXPECT_EQ(added.count(), 1);
}

TEST_F(Entities, MatchersCompareByContent) {
  const auto either = GameMatcher::AnyOf(GameMatcher::Rock, GameMatcher::Enemy);
  // The same components in another order, given as an index or as a matcher, lead to the same
  // group object. The text below lists them by index, so Enemy comes before Rock.
  EXPECT_EQ(&game.GroupOf(either), &game.GroupOf(GameMatcher::AnyOf(GameComponentsLookup::Enemy, GameMatcher::Rock)));
  EXPECT_EQ(either.NoneOf(GameMatcher::Died).ToString(), "AnyOf(Enemy, Rock).NoneOf(Died)");
  // A matcher of a single component can be nested, as above; one that combines several is refused.
  EXPECT_THROW(GameMatcher::AllOf(either), EntityError);

  game.CreateEntity();
  game.CreateEntity().SetRock(true);
  EXPECT_THAT(Numbers(game.GetEntities(either)), ElementsAre(1));
}

TEST_F(Entities, UniqueComponentsMakeAndDestroyTheirHolder) {
  EXPECT_FALSE(game.bagEntity());
  EXPECT_THROW(game.bag(), std::exception);
  EXPECT_THROW(game.heroEntity()->position(), std::exception);

  game.ReplaceBag(MakeMap<std::string, int>());
  game.bagEntity()->AddDungeon("dungeon_1");
  // The bag's holder already exists, so it is kept, and the dungeon with it. RemoveBag further
  // down destroys the whole holder, which is why the dungeon is then gone too.
  game.ReplaceBag(game.bag().ores);
  try {
    game.SetBag(nullptr);
    ADD_FAILURE();
  } catch (const EntityError& error) {
    EXPECT_EQ(error.message, "Could not set Bag!\nGame already has an entity with BagComponent!");
    EXPECT_EQ(error.hint,
              "You should check if the context already has a bagEntity before setting it or use context.ReplaceBag().");
  }
  game.RemoveBag();
  EXPECT_FALSE(game.hasDungeon());

  game.SetHero(true);
  game.SetHero(true);
  EXPECT_EQ(game.count(), 1);
  GameEntity& second = game.CreateEntity();
  second.SetHero(true);
  // With two holders there is no single answer, so even asking throws; destroying the second makes
  // the question valid again.
  EXPECT_THROW(game.isHero(), EntityError);
  second.Destroy();
  game.SetHero(false);
  EXPECT_EQ(game.count(), 0);
}

TEST_F(Entities, IndicesFollowEveryChangeAndRefuseASecondHolder) {
  GameEntity& a = game.CreateEntity();
  GameEntity& b = game.CreateEntity();
  a.AddUniqueId("old");
  a.ReplaceUniqueId("a");
  // The entity already holds this id, and must not be taken for a second holder of it.
  a.ReplaceUniqueId("a");
  EXPECT_FALSE(GetEntityWithUniqueId(game, "old"));
  EXPECT_THROW(b.AddUniqueId("a"), EntityError);
  EXPECT_FALSE(b.hasUniqueId());
  b.AddUniqueId("b");
  // A refused replacement must leave both the component and the index as they were, so b is still
  // found under its old id.
  EXPECT_THROW(b.ReplaceUniqueId("a"), EntityError);
  EXPECT_EQ(b.uniqueId().id, "b");
  EXPECT_EQ(GetEntityWithUniqueId(game, "a"), &a);
  EXPECT_EQ(GetEntityWithUniqueId(game, "b"), &b);

  b.AddConfigId("rock");
  a.AddConfigId("rock");
  // Many entities may share a config id. They come in creation order, although b was given the id
  // first.
  EXPECT_THAT(Numbers(GetEntitiesWithConfigId(game, "rock")), ElementsAre(0, 1));
  a.Destroy();
  EXPECT_FALSE(GetEntityWithUniqueId(game, "a"));
  EXPECT_THAT(Numbers(GetEntitiesWithConfigId(game, "rock")), ElementsAre(1));

  ConfigEntity& product = contexts.config.CreateEntity();
  // A tag listed twice still finds the entity once, and one removal clears it.
  product.AddTag({"shop", "daily", "shop"});
  EXPECT_EQ(GetEntitiesWithTag(contexts.config, "shop").size(), 1u);
  EXPECT_EQ(GetEntitiesWithTag(contexts.config, "daily").size(), 1u);
  product.RemoveTag();
  EXPECT_THAT(GetEntitiesWithTag(contexts.config, "shop"), IsEmpty());
}

// A set holds a lone member in place and makes its list for a second one; either way it keeps
// creation order, refuses a member twice and lets go of what it does not hold.
TEST_F(Entities, SetsKeepCreationOrderFromOneMemberToManyAndBack) {
  std::vector<Entity*> made;
  for (int i = 0; i < 3; ++i) made.push_back(&game.CreateEntity());
  const auto numbers = [](const EntitySet& set) {
    std::vector<int> result;
    for (const Entity* entity : set.items()) result.push_back(entity->creationIndex());
    return result;
  };

  EntitySet set;
  EXPECT_FALSE(set.Erase(*made[0]));
  EXPECT_TRUE(set.Insert(*made[2]));
  EXPECT_FALSE(set.Insert(*made[2]));
  // A lone member must be compared before it is erased: 2 is held here, not 1.
  EXPECT_FALSE(set.Erase(*made[1]));
  EXPECT_THAT(numbers(set), ElementsAre(2));
  EXPECT_TRUE(set.Insert(*made[0]));
  EXPECT_TRUE(set.Insert(*made[1]));
  EXPECT_FALSE(set.Insert(*made[0]));
  EXPECT_THAT(numbers(set), ElementsAre(0, 1, 2));
  EXPECT_TRUE(set.Erase(*made[1]));
  EXPECT_TRUE(set.Erase(*made[2]));
  EXPECT_THAT(numbers(set), ElementsAre(0));
  EXPECT_TRUE(set.Erase(*made[0]));
  EXPECT_THAT(numbers(set), IsEmpty());
  EXPECT_TRUE(set.Insert(*made[1]));
  EXPECT_FALSE(set.Erase(*made[0]));
  EXPECT_TRUE(set.Erase(*made[1]));
  EXPECT_THAT(numbers(set), IsEmpty());
}

TEST_F(Entities, GridElementsAreFoundUnderEveryCellTheyCover) {
  EXPECT_EQ(GridElementEntityIndex::GetGridElementHashCode(0, {1, 1, 1}), 422432271 + 24649 + 158);

  GameEntity& element = game.CreateEntity();
  element.AddGridElementSize({2, 3});
  element.AddGridElementDefinition(0);
  element.AddGridElementPosition({4, 5, 0});
  // From 4, 5 with size 2 by 3 the element covers x 4 to 5 and y 5 to 7, so 5, 7 is its far corner
  // and 6, 7 lies outside. Moved to x 3 it covers 3 to 4, and the old corner must be free again.
  EXPECT_EQ(GetEntityAtGridCell(game, 0, 0, {5, 7}), &element);
  EXPECT_FALSE(GetEntityAtGridCell(game, 0, 0, {6, 7}));
  EXPECT_FALSE(GetEntityAtGridCell(game, 0, 1, {5, 7}));

  element.ReplaceGridElementPosition({3, 5, 0});
  EXPECT_FALSE(GetEntityAtGridCell(game, 0, 0, {5, 7}));
  EXPECT_EQ(GetEntityAtGridCell(game, 0, 0, {3, 5}), &element);
  // The flag alone takes the element out of the index, while the entity still exists.
  element.SetDestroyed(true);
  EXPECT_FALSE(GetEntityAtGridCell(game, 0, 0, {3, 5}));
}

TEST_F(Entities, CleanupTakesAwayTheMarkersOfOneStep) {
  Feature root;
  root.Add<GameCleanupSystems>(contexts).Add<InputCleanupSystems>(contexts).Add<MetaCleanupSystems>(contexts);
  GameEntity& rock = WithHealth(1);
  rock.SetMined(true);
  rock.AddDamaged("hero", 0);
  GameEntity& enemy = game.CreateEntity();
  enemy.SetDestroyed(true);
  // This entity is due for two cleanups, removal of the marker and destruction, and they must work
  // together, since most changes to a destroyed entity throw.
  enemy.AddDamaged("drone", 0);
  contexts.input.CreateEntity().AddInputData({}, {});
  MetaEntity& gold = contexts.meta.CreateEntity();
  gold.AddCurrencyAdded(1);

  root.Execute();
  // Execute leaves the markers for the other systems of the step; only Cleanup takes them.
  EXPECT_TRUE(rock.isMined());
  root.Cleanup();
  EXPECT_THAT(rock.GetComponentIndices(), ElementsAre(GameComponentsLookup::Health));
  EXPECT_FALSE(enemy.isEnabled());
  EXPECT_EQ(contexts.input.count(), 0);
  EXPECT_FALSE(gold.hasCurrencyAdded());
}

}  // namespace
