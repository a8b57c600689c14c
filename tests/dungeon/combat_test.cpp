// The fight of a run: enemies coming and attacking, the drone's shots, boosters, and the bars over it all.
#include "core/config/config_manager.h"
#include "dungeon/boosters/booster_view_models.h"
#include "dungeon/collectables/collect_extensions.h"
#include "dungeon/combat/attack_systems.h"
#include "dungeon/combat/damage_systems.h"
#include "dungeon/context_ui/context_ui_extensions.h"
#include "dungeon/context_ui/context_ui_object.h"
#include "dungeon/enemies/enemy_spawn_system.h"
#include "dungeon/pods/pod_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "host/draw/sprite_renderer.h"
#include "host/widgets/image.h"
#include "support/game/run_test.h"

namespace {

using UnitStatExtensions::StatOf;

// The drone starts unarmed. A "dummy" stands still and does no harm; a "biter" hunts.
class CombatTest : public RunTest {
 protected:
  CombatTest() {
    // The numbers are chosen for easy sums: a biter's attack time of 2 at speed 2 gives one bite a
    // second, and the drone's reload of 2 at speed 2 takes one second.
    PatchConfig(R"json({
      "hero_1": {"HeroConfig": {"baseStats": {"HEALTH": 100, "MOVEMENT_SPEED": 5}}},
      "drone_1": {"HeroConfig": {"baseStats": {"DAMAGE": 10, "ATTACK_TIME": 0.4, "ATTACK_SPEED": 1, "FIRE_RATE": 2,
        "ATTACK_RANGE": 0, "CRITICAL_CHANCE": 0, "CRITICAL_DAMAGE": 3, "MAGAZINE_CAPACITY": 3, "RELOAD_DURATION": 2,
        "RELOAD_SPEED": 2}}},
      "dummy": {"Prefab": {"path": "Prefabs/Game/Enemies/Mite"}, "EnemyConfig": {"stats": {"HEALTH": 100},
        "onKilled": "#Print(\"text\": \"a dummy fell\")"}},
      "biter": {"Prefab": {"path": "Prefabs/Game/Enemies/Mite"}, "EnemyConfig": {"stats": {"HEALTH": 20,
        "MOVEMENT_SPEED": 4, "DAMAGE": 7, "ATTACK_TIME": 2, "ATTACK_SPEED": 2, "ATTACK_RANGE": 1.05}}}})json");
  }

  // With the drone at rest two cells above the hero.
  void EnterArena() {
    LandAndStepOut();
    Drone().ReplacePosition(Place({0, 2}));
    // Without this the drone would carry on with the speed it had when it was moved.
    Drone().ReplaceVelocity(0, {});
  }
  static void ArmDrone(float range) { Drone().ReplaceAttacker(AttackerType::Ranged, range); }

  // Returns a reference that turns false once the entity is destroyed, which is how the tests see
  // a death. The step lets the game's systems take up the new enemy before a test looks at its
  // view or bar.
  GameEntityRef AddEnemy(const std::string& id, Vector2 offset) {
    const GameEntityRef enemy = EnemySpawnSystem::CreateEnemy(*ConfigManager::GetConfig(id), Place(offset));
    RunSteps();
    return enemy;
  }
  // Only files a hit. The damage is done by the game's systems, so health changes after the next
  // step and several hits can wait together.
  static void Hit(GameEntity& target, double damage) { gameContext().CreateEntity().AddHit("test", target, damage, 0); }

  static Vector3 Place(Vector2 offset) { return ToVector3(Vector2(kMiddle) + offset); }
  static GameEntity& Drone() { return *gameContext().droneEntity(); }
  static int Count(const EntityMatcher<GameEntity>& matcher) { return gameContext().GetGroup(matcher).count(); }

  static GameEntity& ContextUIOf(const GameEntity& owner) {
    return *ContextsExtensions::GetEntityWithUniqueId(gameContext(), owner.assignedContextUIs().data->at(0).uid);
  }
  // The fill of the bar of that name over the owner; nothing while it is hidden.
  static std::optional<float> Fill(const GameEntity& owner, const std::string& bar = "Bar") {
    // Needs the owner on screen: a bar out of sight has no active view to read.
    const SceneObject& fill = *ContextUIOf(owner).activeContextUIView().view->Object().Find(bar + "/Fill");
    return fill.IsActive() ? std::optional(fill.GetComponent<Image>()->FillAmount()) : std::nullopt;
  }
};

using EnemyTest = CombatTest;

TEST_F(EnemyTest, WavesComeOutOfSightWhileThereAreFewerThanTheCap) {
  // The thresholds read as second and cap. Four enemies meet the cap of 4 until second 2, then the
  // cap of 5 lets one wave of three in, which makes 7 and stops further waves.
  PatchConfig(R"({"dungeon_2": {"DungeonConfig": {"enemies": ["dummy:1:0", "biter:1000:60"], "initialEnemyAmount": 4,
    "spawnInterval": 1, "spawnAmount": 3, "enemyThresholds": ["0:4", "2:5"]}}})");
  Start();
  // The start refuses a threshold that does not read; one that reaches a run all the same is told once.
  std::vector<std::string>& thresholds = ConfigManager::GetConfig("dungeon_2")->dungeonConfig().enemyThresholds;
  // Placed between two good entries, so the later one must still be read for the cap to reach 5.
  thresholds.insert(thresholds.begin() + 1, "oops");
  Land();
  RunSeconds(1.9);
  EXPECT_EQ(Count(GameMatcher::Enemy), 4);
  RunSeconds(3);
  EXPECT_EQ(Count(GameMatcher::Enemy), 7) << "One wave, not cut to the cap";
  EXPECT_THAT(TakeLog(LogType::Error),
              testing::Contains(testing::HasSubstr("dungeon_2: malformed enemy threshold")).Times(1));

  for (const GameEntity& enemy : gameContext().GetEntities(GameMatcher::Enemy)) {
    // Dummies stand still, so they are still where they came out. Being far enough along one axis
    // is enough to be out of sight.
    const Vector3 distance = glm::abs(enemy.position().value - Hero().position().value);
    EXPECT_TRUE(distance.x > 18 || distance.y > 28);
    // The biter's share of 1000 counts for nothing yet, as its entry begins at 60 seconds.
    EXPECT_EQ(enemy.configId().id, "dummy");
  }
}

TEST(EnemySpawnTest, ACellNeedsFreeCellsAllAround) {
  DungeonMapComponent map{{9, 3}, MakeList(std::vector<std::optional<RockData>>(27))};
  // Captures the map by reference, so each call sees the rocks added since the last one.
  const auto find = [&] { return EnemySpawnSystem::GetValidSpawnPosition({0, 1}, {4, 4}, map, 10, 1); };

  DungeonExtensions::RockAt(map, {5, 0}).emplace();
  // In a map three cells high only the middle row has neighbours on all sides. The rock at (5, 0)
  // touches columns 4 to 6, which leaves column 7.
  EXPECT_EQ(find(), Vector2Int(7, 1));
  DungeonExtensions::RockAt(map, {8, 2}).emplace();
  // The rock at (8, 2) touches (7, 1). Columns 1 to 3 still have free cells around them but are
  // too near the start to be taken.
  EXPECT_FALSE(find());
}

TEST_F(EnemyTest, AnEnemyWalksAroundAWallAndBitesOnceASecond) {
  EnterArena();
  // Seven rocks between the hero and the biter close the straight way, so it has to go round an
  // end of the wall.
  for (int y = -3; y <= 3; ++y) PlaceRock(kMiddle + Vector2Int{3, y}, "rock_copper");
  TeleportHero(kMiddle + Vector2Int{1, 0});
  const GameEntityRef biter = AddEnemy("biter", {6, 1});

  ASSERT_TRUE(RunUntil([] { return Hero().health().current < 100; }));
  // It bit from the hero's side of the wall, not through it.
  EXPECT_LT(biter->position().value.x, kMiddle.x + 3);
  RunSeconds(2.5);
  // The first bite has already landed; two more follow in 2.5 seconds, so 100 - 3 * 7 = 79.
  EXPECT_EQ(Hero().health().current, 79);
  EXPECT_EQ(Fill(Hero()), 0.79f);

  TeleportHero(kMiddle - Vector2Int{20, 0});
  EXPECT_FALSE(biter->hasTarget());
}

TEST_F(EnemyTest, AFieldThatComesAfterTheRunIsDropped) {
  EnterArena();
  RunSeconds(1);
  Hero().view().controller->Object().SetPosition(Place({5, 0}));
  // Leaving the run only tests something while a search is under way, so wait for one to begin.
  ASSERT_TRUE(RunUntil([] { return Stats().isPathfindingRunning; }));

  LeaveRun();
  RequestRun();
  RunSeconds(0.2);
  // The search belonged to the run that was left, and its result must not turn up in the new run's
  // map.
  EXPECT_EQ(Dungeon().dungeonMap().flowFieldDirections, nullptr);
}

TEST_F(EnemyTest, AHitFlashesItAndSeveralFatalOnesKillItOnce) {
  EnterArena();
  const GameEntityRef dummy = AddEnemy("dummy", {3, 0});
  const SceneObject& view = dummy->view().controller->Object();
  const SpriteRenderer& body = *view.FindDescendant("Body")->GetComponent<SpriteRenderer>();
  // Facing left makes the horizontal scale -1, so the check after the squash can tell whether the
  // sign survived.
  dummy->ReplaceUnitDirection({-1, 0});
  // At full health the bar is hidden.
  EXPECT_EQ(Fill(*dummy), std::nullopt);

  Hit(*dummy, 25);
  RunSteps();
  EXPECT_GT(body.color.a, 0.8f);
  EXPECT_EQ(Fill(*dummy), 0.75f);
  RunSeconds(0.3);
  EXPECT_EQ(body.color.a, 0);
  EXPECT_EQ(view.Find("Container")->LocalScale(), Vector3(-1, 1, 1)) << "The squash keeps the way it faces";

  // Fetched while the dummy lives, since the way to the bar leads through its owner.
  const GameEntityRef bar = ContextUIOf(*dummy);
  // Three hits of 50 meet the 75 health left within one step. Two would be enough, and the third
  // must not count as another kill or stay behind as an entity.
  for (int i = 0; i < 3; ++i) Hit(*dummy, 50);
  RunSteps();
  EXPECT_FALSE(dummy);
  EXPECT_FALSE(bar);
  EXPECT_EQ(Stats().numberOfKills, 1);
  EXPECT_EQ(Count(GameMatcher::Hit), 0);
  EXPECT_TRUE(WasLogged("a dummy fell"));
}

TEST_F(EnemyTest, AShippedEnemyLeavesChargesWhereItFell) {
  EnterArena();
  // Uses the enemy as the game's own config has it, hence a damage far beyond its health. At 20
  // cells the hero is too far off to pick up what it drops.
  Hit(*AddEnemy("enemy_mite", {20, 0}), 1e6);
  RunSeconds(1);

  const GameEntities charges = gameContext().GetEntities(GameMatcher::DungeonCurrency);
  ASSERT_FALSE(charges.empty());
  EXPECT_LT(glm::distance(charges[0].position().value, Place({20, 0})), 3.6f);
}

TEST_F(EnemyTest, AShoveFadesOut) {
  EnterArena();
  const GameEntityRef dummy = AddEnemy("dummy", {3, 0});
  dummy->AddUnitPushing({1, 0, 0}, 20, 0.3f);
  RunSeconds(0.5);
  EXPECT_FALSE(dummy->hasUnitPushing());
  // A steady push of 20 for 0.3 seconds would carry it 6 cells; fading out, it gets about 2, from
  // 3 to 5.
  EXPECT_NEAR(dummy->position().value.x, Place({5, 0}).x, 0.25f);
}

TEST_F(EnemyTest, ClampedDamageStopsAtZero) {
  // Aims the damage system at the hero so that it can be run by hand, without the rest of the game
  // taking the damage first.
  struct HeroDamage : ApplyDamageSystem {
    using ApplyDamageSystem::ApplyDamageSystem;
    EntityMatcher<GameEntity> TypeMatcher() const override { return GameMatcher::Hero; }
  };
  EnterArena();
  HeroDamage system(Contexts::sharedInstance());
  system.Initialize();

  Hero().AddApplyDamage(130);
  system.Execute();
  EXPECT_EQ(Hero().health().current, 0);
  // The damage is used up, or the next run would apply it again.
  EXPECT_FALSE(Hero().hasApplyDamage());
}

using ContextUITest = CombatTest;

TEST_F(ContextUITest, ABarHasAnObjectOnlyOnScreenAndTheLastAddedGoesFirst) {
  EnterArena();
  const GameEntityRef dummy = AddEnemy("dummy", {3, 0});
  const GameEntityRef first = ContextUIOf(*dummy);
  const std::string path = first->contextUIObject().pathToPrefab;
  // Going off screen switches the object off without destroying it, so this reference can still be
  // asked after the view is gone.
  const SceneObject& object = first->activeContextUIView().view->Object();

  // Moving the hero 8 cells to the left puts the dummy 11 cells away and off the screen.
  TeleportHero(kMiddle - Vector2Int{8, 0});
  EXPECT_FALSE(first->hasActiveContextUIView());
  EXPECT_FALSE(object.IsActive());

  const GameEntityRef second = ContextUIExtensions::AddContextUI(*dummy, path);
  TeleportHero(kMiddle);
  EXPECT_TRUE(second->hasActiveContextUIView());

  // Both bars have the same path, so the path alone does not say which one goes: the last added
  // does.
  ContextUIExtensions::RemoveContextUI(*dummy, path);
  RunSteps();
  EXPECT_FALSE(second);
  EXPECT_TRUE(first->hasActiveContextUIView());
  EXPECT_TRUE(ContextUIExtensions::HasContextUI(*dummy, path));
}

using DroneTest = CombatTest;

TEST_F(DroneTest, EmptiesItsMagazineAtTheNearestEnemyAndReloads) {
  EnterArena();
  const GameEntityRef far = AddEnemy("dummy", {-4, 2});
  const GameEntityRef near = AddEnemy("dummy", {3, 2});
  // The near dummy is 3 cells from the drone and the far one 4, so at 2.9 nothing is in reach and
  // the magazine stays full.
  ArmDrone(2.9f);
  RunSeconds(0.5);
  EXPECT_EQ(Fill(Drone(), "Shots"), 1);

  ArmDrone(5);
  RunSeconds(1);
  // Three shots of 10, all at the nearer dummy although both are now in range.
  EXPECT_EQ(near->health().current, 70);
  EXPECT_EQ(Fill(Drone(), "Shots"), std::nullopt);
  // The magazine was empty a little under half a second in, and the one-second reload has run
  // since then. While it does, the bar for shots is hidden.
  EXPECT_NEAR(Fill(Drone(), "Reload").value(), 0.55f, 0.06f);

  UnitStatExtensions::SetBaseValue(Drone().unitStats(), StatTypes::CRIT_CHANCE, 1);
  ASSERT_TRUE(RunUntil([&] { return near->health().current < 70; }, 1));
  // A certain critical hit does 10 * 3 = 30, and the first shot of the new magazine leaves 2 of 3.
  EXPECT_EQ(near->health().current, 40);
  EXPECT_EQ(Drone().magazine().value, 2);
  EXPECT_EQ(far->health().current, 100);

  Dungeon().SetPauseDungeon(true);
  RunSeconds(1);
  // A paused dungeon stops the firing with an enemy in range and shots left.
  EXPECT_EQ(Drone().magazine().value, 2);
}

TEST_F(DroneTest, CatchesUpNoFasterThanTheHeroAllows) {
  EnterArena();
  RunSeconds(1);
  // This close to the hero the drone has no reason to move.
  EXPECT_EQ(Drone().position().value, Place({0, 2}));

  Drone().ReplacePosition(Place({0, 30}));
  float fastest = 0;
  ASSERT_TRUE(RunUntil([&] {
    fastest = std::max(fastest, Drone().velocity().magnitude);
    return Drone().position().value.y <= Place({0, 2.5f}).y;
  }));
  // The limit of 6 lies a fifth above the hero's own speed of 5.
  EXPECT_NEAR(fastest, 6, 0.05f);
}

class ProjectileTest : public CombatTest {
 protected:
  // The drone stays unarmed in these tests, so the damage dealt comes from the projectiles they
  // make themselves.
  ProjectileTest() { EnterArena(); }

  // The target only gives the direction: a bolt aimed one cell ahead flies on past that point.
  static GameEntityRef Shoot(Vector2 from, Vector2 to, const SharedList<std::string>& ignored = nullptr) {
    return RangedAttackSystem::CreateProjectile(Drone(), Place(from), Place(to), 10, 0, ignored);
  }
  // A projectile with no flight yet.
  static GameEntityRef Conjure(Vector2 position, float area, bool destroyOnHit) {
    GameEntity& projectile = gameContext().CreateEntity();
    projectile.AddProjectile(10, area, 0.1f, destroyOnHit, false);
    projectile.AddPosition(Place(position));
    // The owner is kept by id, not by reference.
    projectile.AddProjectileOwner(Drone().uniqueId().id, 0, nullptr);
    return projectile;
  }
};

TEST_F(ProjectileTest, ABoltPassesRocksTheHeroAndTheIgnoredAndEndsInTheFirstEnemy) {
  PlaceRock(kMiddle + Vector2Int{-2, 0}, "rock_copper");
  StreamRocks();
  const GameEntityRef ignored = AddEnemy("dummy", {2, 0});
  const GameEntityRef first = AddEnemy("dummy", {4, 0});
  const GameEntityRef second = AddEnemy("dummy", {5, 0});

  // On its way from -4 the bolt meets the rock at -2, the hero at 0, the ignored dummy at 2 and
  // then the first one at 4, where it ends.
  const GameEntityRef bolt = Shoot({-4, 0}, {-3, 0}, MakeList<std::string>({ignored->uniqueId().id}));
  const GameEntityRef miss = Shoot({0, 5}, {0, 6});
  RunSteps();
  // The arrow is turned into its flight, and straight up is 90 degrees.
  EXPECT_FLOAT_EQ(miss->view().controller->Object().Find("Arrow")->LocalAngles().z, 90);

  RunSeconds(1);
  EXPECT_FALSE(bolt);
  EXPECT_EQ(first->health().current, 90);
  for (const GameEntity* spared : {&Hero(), ignored.Get(), second.Get()}) EXPECT_EQ(spared->health().current, 100);

  EXPECT_TRUE(miss);
  // With the second before it, this comes to just over ten seconds, by which time a bolt that
  // meets nothing is gone.
  RunSeconds(9.1);
  EXPECT_FALSE(miss);
}

TEST_F(ProjectileTest, APiercingOrbitHitsOnceATurnUntilItsTurnsAreUsedUp) {
  const GameEntityRef dummy = AddEnemy("dummy", {3, 0});
  const GameEntityRef blade = Conjure({0, 3}, 0.1f, false);
  // A circle of 3 cells around the hero passes through the dummy. At 90 degrees a second a turn
  // takes 4 seconds, so two turns end at 8.
  blade->AddRotatingProjectile(Hero(), Hero().creationIndex(), {}, 3, 0, 90, 2);
  blade->AddPrefab("Prefabs/Game/Projectiles/Scythe");

  RunSeconds(1.5);
  // The blade overlaps the dummy for more than one step of the pass, yet does its 10 only once.
  EXPECT_EQ(dummy->health().current, 90);
  RunSeconds(7);
  EXPECT_EQ(dummy->health().current, 80);
  EXPECT_FALSE(blade);
}

TEST_F(ProjectileTest, ALobHitsOnlyWhereItLandsAndAThrowBendsDown) {
  // Both dummies stand one cell off the lob's path and so within its area of 1.5; what differs is
  // whether it lands there.
  const GameEntityRef onTheWay = AddEnemy("dummy", {3, 5});
  const GameEntityRef atTheEnd = AddEnemy("dummy", {6, 5});
  const GameEntityRef lob = Conjure({0, 4}, 1.5f, true);
  lob->AddArcProjectile(Place({0, 4}), Place({6, 4}), 1, 0);
  lob->SetProjectileHitOnReach(true);
  const GameEntityRef thrown = Conjure({0, -5}, 0.1f, true);
  thrown->AddGravityDropProjectile({1, 1}, 2, 4);

  // Just over one second, the flight time given to the lob.
  RunSteps(51);
  EXPECT_FALSE(lob);
  EXPECT_EQ(onTheWay->health().current, 100);
  EXPECT_EQ(atTheEnd->health().current, 90);
  // Speed 2 along (1, 1) against a pull of 4: after one second it has gone 2 cells across, and 2 -
  // 4 / 2 = 0 up, back at the height it started from.
  EXPECT_LT(glm::distance(thrown->position().value, Place({2, -5})), 0.1f);

  thrown->AddMissedProjectile(0.1f);
  RunSeconds(0.2);
  EXPECT_FALSE(thrown);
}

class BoosterTest : public CombatTest {
 protected:
  BoosterTest() {
    // Has to come before EnterArena, so that the run starts with these boosters and levels.
    PatchConfig(R"({"boosters_1": {"DungeonBoostersConfig": {"levels": [{"requiredPiece": 5}, {"requiredPiece": 8}]}},
      "booster_heal": {"Booster": {"value": 0.25}}, "booster_health": {"Booster": {"value": 1.5}},
      "booster_damage": {"Booster": {"value": 1.5}, "Info": {"description": "Damage"}},
      "lucky": {"Booster": {"type": "CRITICAL_CHANCE", "value": 0.25}, "Info": {"image": "Boosters#CritChance"},
                "CollectableConfig": {"collectPrefab": "Prefabs/Game/Collectables/Ore"}}})");
    EnterArena();
  }

  // Lands a pod beside the hero, who waits by it until it is gone.
  void OpenPod(const std::string& boosterId) {
    const GameEntityRef pod = PodExtensions::GenerateBoosterPod(Place({1.2f, -0.35f}), boosterId);
    RunSeconds(1);
    EXPECT_FALSE(pod->isActivate()) << "It has not landed yet";
    // The pod opens because the hero stands beside it, and an opened pod is destroyed.
    EXPECT_TRUE(RunUntil([&] { return !pod; }, 3.5));
  }
  void Collect(const std::string& id) {
    // Dropped where the hero stands, so no walking is needed to collect it.
    const GameEntityRef drop = CollectExtensions::DropCollectable(id, 1, Place({}), true);
    EXPECT_TRUE(RunUntil([&] { return !drop; }, 2));
  }
  static GameEntity& Boosters() { return *gameContext().dungeonBoostersEntity(); }
};

TEST_F(BoosterTest, PiecesCallOnePodAStepAndTheSurplusCarriesOver) {
  const auto& bar = SceneObject::Create("Bar").AddComponent<DungeonBoostersViewModel>();
  Collect("charge");
  EXPECT_EQ(std::pair(bar.CurrentPiece(), bar.RequiredPiece()), std::pair(1, 5));

  // The first pod costs 5 and later ones 8, the last level being used again: 23 - 5 - 8 - 8 leaves
  // 2, too few for a fourth.
  Boosters().ReplacePiece(23);
  RunSteps();
  EXPECT_EQ(Count(GameMatcher::BoosterPod), 1);
  RunSteps(5);
  EXPECT_EQ(Count(GameMatcher::BoosterPod), 3);
  EXPECT_EQ(std::pair(bar.CurrentPiece(), bar.RequiredPiece()), std::pair(2, 8));
}

TEST_F(BoosterTest, APodHealsUpToTheMaximumAndBuffsHeroAndDrone) {
  Hero().ReplaceHealth(90, 100);
  OpenPod("booster_heal");
  // A quarter of the maximum would make 115, but a pod's healing stops at 100.
  EXPECT_EQ(Hero().health().current, 100);

  Hero().ReplaceHealth(40, 100);
  for (const char* id : {"booster_health", "booster_damage", "booster_damage", "lucky"}) OpenPod(id);
  // Raising the maximum by half adds the same 50 to the current health: 40 becomes 90 of 150.
  EXPECT_EQ(std::pair(Hero().health().current, Hero().health().max), std::pair(90.0, 150.0));
  // Multipliers build on each other: 10 * 1.5 * 1.5.
  EXPECT_EQ(StatOf(Drone(), StatTypes::DAMAGE), 22.5);
  // A chance is added instead of multiplied, so a base of 0 still rises to 0.25.
  EXPECT_EQ(StatOf(Drone(), StatTypes::CRIT_CHANCE), 0.25);
  EXPECT_EQ(StatOf(Hero(), StatTypes::CRIT_CHANCE), 0.25);
  EXPECT_EQ(Stats().boosterList.size(), 5u);
  // The boosters change the units of this run; the drone's lasting stats in the meta context stay
  // as they were.
  EXPECT_EQ(StatOf(*metaContext().droneStatsEntity(), StatTypes::DAMAGE), 10);
}

TEST_F(BoosterTest, ADroppedOneHealsPastTheMaximumAndBuffsOneUnit) {
  Hero().ReplaceHealth(90, 100);
  Collect("booster_heal");
  // Unlike a pod's, this healing is not held to the maximum: 90 + 25.
  EXPECT_EQ(Hero().health().current, 115);

  Collect("booster_damage");
  EXPECT_EQ(StatOf(Drone(), StatTypes::DAMAGE), 15);
  // The hero gains no damage stat at all, where a pod would have given the buff to both.
  EXPECT_FALSE(Hero().unitStats().dict->contains(StatTypes::DAMAGE));
  EXPECT_EQ(Boosters().collectedBoosters().values->size(), 2u);

  auto& card = SceneObject::Create("Card", nullptr, false).AddComponent<DungeonBoosterViewModel>();
  card.Initialize(std::string("booster_damage"));
  // A factor of 1.5 is shown as the gain over 1, in percent.
  EXPECT_EQ(card.Description(), "+50% Damage");
}

TEST_F(BoosterTest, WithoutTheHeroNothingIsCalledOpenedOrCollected) {
  const GameEntityRef drop = CollectExtensions::DropCollectable("charge", 25, Place({}), true);
  EXPECT_EQ(drop->collectableProduct().amount, 3);
  // Activated while the hero still lives but 5 cells away, so it is ready to open and has not.
  PodExtensions::GenerateBoosterPod(Place({5, 0}), "booster_health").SetActivate(true);
  Hit(Hero(), 1000);
  RunSteps();
  ASSERT_FALSE(gameContext().isHero());

  // Enough pieces for several pods if there were a hero to call them for.
  Boosters().ReplacePiece(50);
  PodExtensions::GenerateBoosterPod(Place({-5, 0}), "booster_heal").SetActivate(true);
  RunSeconds(1);
  // The two made by hand and no more: neither was opened, and the pieces called none.
  EXPECT_EQ(Count(GameMatcher::BoosterPod), 2);
  EXPECT_FALSE(drop->hasCollectCollectableProduct());
}

}  // namespace
