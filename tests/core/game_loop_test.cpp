/*
 * Drives the whole game through its Game component and checks what holds across systems: the order
 * in which they run, how errors are contained, and how game states, scenes and blocks develop over
 * several steps. Most tests call Start first, then change an entity and count the steps until the
 * systems have reacted. Entities may be destroyed on the way, so the tests keep them as
 * GameEntityRef, which turns false when its entity is gone.
 */
#include "core/game.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/blocked_extensions.h"
#include "core/game_services.h"
#include "core/game_state/game_state_systems.h"
#include "core/scenes/scene_service.h"
#include "ecs/game.h"
#include "host/scene/component_registry.h"
#include "host/scene/scene.h"
#include "host/time.h"
#include "support/game/game_test.h"

using testing::ElementsAre;

namespace {

// Throws in its first few steps and counts how often Cleanup is reached. Both counters belong to
// the test, which must outlive the steps it runs, because the system itself is owned by the game.
struct FlakySystem : System {
  FlakySystem(int& failures, int& cleanups) : failures(failures), cleanups(cleanups) {}

  void Execute() override {
    // The count drops on each call, also after it has passed zero; from then on the test is false
    // and the step goes through.
    if (failures-- > 0) throw std::runtime_error("flaky");
  }
  void Cleanup() override { ++cleanups; }

  int& failures;
  int& cleanups;
};

// Remembers the entity it was bound to, so that the scene test can tell which components share
// one.
struct Lamp : SceneComponent, IEntityBehaviour {
  void Initialize(GameEntity& bound) override { entity = bound; }

  GameEntityRef entity;
};

using GameLoopTest = GameTest;

// Gives the readable name of the system's real class. The demangler returns memory from malloc, so
// it is released with free and not with delete. If demangling fails, the pointer is null and the
// raw name is used. Systems declared in an anonymous namespace lose that prefix, so the expected
// lists can use plain names.
std::string ClassName(const System& system) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(system).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 ? demangled.get() : typeid(system).name();
  constexpr std::string_view kAnonymous = "(anonymous namespace)::";
  if (name.starts_with(kAnonymous)) name.erase(0, kAnonymous.size());
  return name;
}

// Lists direct members only; a nested feature appears under its own name and has to be opened with
// MemberFeature.
std::vector<std::string> MemberNames(const Feature& feature) {
  std::vector<std::string> names;
  for (const auto& member : feature.systems()) names.push_back(ClassName(*member));
  return names;
}

// Casting to a reference throws when the member is a single system, and at throws when the index
// is too high, so a shifted position fails the test at once instead of comparing the wrong list.
const Feature& MemberFeature(const Feature& feature, size_t index) {
  return dynamic_cast<const Feature&>(*feature.systems().at(index));
}

TEST_F(GameLoopTest, AnErrorEndsItsStepAndOnlyTheFirstFourAreRethrown) {
  Start();
  // Drops whatever starting the game has logged, so that just the errors of the added system are
  // compared below.
  TakeLog(LogType::Error);
  // Six of the eight steps fail. An error skips the rest of its step, Cleanup included, so two
  // cleanups remain. The first four errors arrive as exceptions, and the fifth and sixth are
  // merely logged as errors.
  int failures = 6;
  int cleanups = 0;
  Scene::Current().FindComponents<Game>().at(0)->Systems().Add<FlakySystem>(failures, cleanups);

  RunSteps(8);
  EXPECT_EQ(cleanups, 2);
  EXPECT_EQ(TakeLog(LogType::Exception).size(), 4u);
  EXPECT_THAT(TakeLog(LogType::Error), ElementsAre("flaky", "flaky"));
}

// Systems react to what earlier ones did in the same step, so the order is part of the rules.
TEST_F(GameLoopTest, TheTreeRunsItsSystemsInTheirOrder) {
  Start();
  const Feature& root = Scene::Current().FindComponents<Game>().at(0)->Systems();
  EXPECT_THAT(MemberNames(root),
              ElementsAre("GameStateSystems", "SceneSystems", "DragInputSystem", "TapInputSystem",
                          "InitializeGameSystem", "MetaSystems", "DungeonSystems", "EnteringTransitionGameStateSystem",
                          "EnteredTransitionGameStateSystem", "CameraSystems", "ViewSystem", "GameEventSystems",
                          "MetaEventSystems", "ContextUISystem", "GameCleanupSystems", "InputCleanupSystems",
                          "ActionQueueSystem"));

  // Position 5 is MetaSystems in the list above, and position 4 within it is ShopSystems. A system
  // inserted before either one shifts these numbers too.
  const Feature& meta = MemberFeature(root, 5);
  EXPECT_THAT(MemberNames(meta),
              ElementsAre("StartCurrencyRechargeSystem", "CurrencyRechargeSystem", "AddEnergySystem",
                          "InfiniteCurrencyTimerSystem", "ShopSystems", "EventUnlockSystem", "UpgradeItemSystem",
                          "UpgradeStatSystem", "OrderTrackerSystem", "GenerateOrderSystem", "CompleteOrderSystem"));
  EXPECT_THAT(MemberNames(MemberFeature(meta, 4)),
              ElementsAre("InitializeShopProductsSystem", "ShopTriggerSystem", "TimedShopProductTimeSystem",
                          "RefreshingShopProductSystem", "PurchaseCurrencyShopProductSystem",
                          "PurchaseDailyShopProductSystem", "RefreshDailyShopSystem", "RefreshFreePurchaseSystem"));

  // Position 6 of the root is DungeonSystems.
  const Feature& dungeon = MemberFeature(root, 6);
  // The order carries the data flow: targeting comes before the attacks, the attacks before
  // DamageSystem, and that before the health systems. Moving one entry could delay its effect by a
  // step.
  const std::vector<std::string> run = {"IntroduceDungeonSystem",
                                        "MoveSystem",
                                        "DestroyTimerSystem",
                                        "PodLandingSystem",
                                        "PodTakeOffSystem",
                                        "BoosterPodActivateSystem",
                                        "HeroMovementSystem",
                                        "HeroMineSystem",
                                        "HeroCollectSystem",
                                        "CameraHeroFollowSystem",
                                        "RenderRocksSystem",
                                        "DroneFollowSystem",
                                        "ContructFlowFieldSystem",
                                        "EnemySpawnSystem",
                                        "EnemyMoveSystem",
                                        "EnemyPushTimerSystem",
                                        "DroneTargetingSystem",
                                        "EnemyTargetingSystem",
                                        "AttackingSystem",
                                        "MeleeAttackSystem",
                                        "RangedAttackSystem",
                                        "ProjectileSystems",
                                        "DamageSystem",
                                        "HeroHealthSystem",
                                        "EnemyHealthSystem",
                                        "RockHealthSystem",
                                        "SpawnCollectableAnimationSystem",
                                        "CollectOreSystem",
                                        "CollectDungeonCurrencySystem",
                                        "CollectBoosterSystem",
                                        "DungeonBoostersTrackerSystem",
                                        "ObjectiveTrackerSystem",
                                        "DungeonRewardSystem",
                                        "ExitDungeonSystem"};
  EXPECT_EQ(MemberNames(dungeon), run);
  // Position 21 is ProjectileSystems. The four movement systems run before the ones for hits, so
  // hits are judged by where a projectile is in this step.
  EXPECT_THAT(
      MemberNames(MemberFeature(dungeon, 21)),
      ElementsAre("LinearProjectileMovementSystem", "ArcProjectileMovementSystem",
                  "GravityDropProjectileMovementSystem", "RotatingProjectileMovementSystem", "ProjectileHitSystem",
                  "ProjectileHitOnReachSystem", "MissedProjectileSystem", "ProjectileLifetimeSystem"));
}

TEST_F(GameLoopTest, TheTimescaleDividesTheStepUnlessItIsZero) {
  // The normal step is 0.02 seconds: a scale of 2 gives 0.01 and a scale of 0.5 gives 0.04. Zero
  // cannot be a divisor, so the step stays at the 0.04 of the case before, while the scale itself
  // is still stored.
  for (const auto& [scale, step] : {std::pair(2.0f, 0.01f), {0.5f, 0.04f}, {0.0f, 0.04f}}) {
    Game::SetTimescale(scale);
    EXPECT_EQ(Game::Timescale(), scale);
    EXPECT_FLOAT_EQ(Time::FixedDelta(), step);
  }
}

TEST_F(GameLoopTest, AGameStateChangesOnePhaseAStep) {
  Start();
  const GameEntityRef first = GameStateContextExtensions::ChangeGameState(gameContext());
  // With no earlier state to leave, three steps are enough to make the new one active. By then the
  // entity has shed its passing phase components and keeps a single one.
  RunSteps(3);
  EXPECT_TRUE(first->isActiveGameState());
  EXPECT_EQ(first->GetComponentIndices().size(), 1u);

  const GameEntityRef second = GameStateContextExtensions::ChangeGameState(gameContext());
  // One more phase is reached in each step: the old state starts to exit, the new one starts to
  // enter, the old one has exited, the new one has entered. A phase that was reached stays set
  // until the change is complete, so the comparisons with the step number hold from then on.
  for (int step = 1; step <= 4; ++step) {
    RunSteps();
    EXPECT_THAT((std::array{first->isOnExitingGameState(), second->isOnEnteringGameState(),
                            first->isOnExitedGameState(), second->isOnEnteredGameState()}),
                ElementsAre(step >= 1, step >= 2, step >= 3, step >= 4));
  }
  // The fifth step completes the change: the old state's entity is destroyed and the new one
  // becomes active.
  RunSteps();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second->isActiveGameState());
}

TEST_F(GameLoopTest, ATransitionHoldsTheOldStateUntilTheScreenIsCovered) {
  Start();
  const GameEntityRef first = GameStateContextExtensions::ChangeGameState(gameContext());
  RunSteps(3);
  const GameEntityRef next = GameStateContextExtensions::ChangeGameStateWithTransition(gameContext());
  // The pending change is an entity of its own, and it must disappear together with the old state.
  const GameEntityRef transition = gameContext().changeGameStateEntity();
  // Six steps would complete a plain change, which takes five. Here the old state has begun to
  // exit but is held there, still active.
  RunSteps(6);
  EXPECT_TRUE(first->isActiveGameState() && first->isOnExitingGameState() && !first->isOnExitedGameState());

  // How long the transition takes is not fixed here, so the test waits for the result instead of
  // counting steps.
  EXPECT_TRUE(RunUntil([&] { return next->isActiveGameState(); }));
  EXPECT_FALSE(first || transition);
}

TEST_F(GameLoopTest, AnEntityLoadsAndUnloadsItsScene) {
  // The suffix in "Lamp#2" lets one object carry a second component of the same type, since the
  // keys of an object should differ. Together with the nested Niche that makes three lamps.
  WriteAsset("Scenes/Cave.json", R"({"children": [
    {"name": "Wall", "Lamp": {}, "Lamp#2": {}, "children": [{"name": "Niche", "Lamp": {}}]}]})");
  // The name used in the scene file must be known before the scene is loaded.
  ComponentRegistry::Current().AddAs<Lamp>("Lamp");
  Start();
  const GameEntityRef cave = gameContext().CreateEntity();
  cave->AddScene("Cave");
  // Loading spans several frames: the marker for it appears first and is taken away again once the
  // scene is loaded.
  ASSERT_TRUE(RunUntil([&] { return cave->hasSceneLoading(); }));
  ASSERT_TRUE(RunUntil([&] { return cave->isSceneLoaded(); }));
  EXPECT_FALSE(cave->hasSceneLoading());

  const std::vector<Lamp*> lamps = Scene::Current().FindComponents<Lamp>();
  ASSERT_EQ(lamps.size(), 3u);
  // Both lamps of Wall are bound to one entity, because an entity belongs to the object and not to
  // the component. Niche gets its own, created after that of its parent.
  EXPECT_EQ(lamps[0]->entity->creationIndex(), lamps[1]->entity->creationIndex());
  EXPECT_GT(lamps[2]->entity->creationIndex(), lamps[0]->entity->creationIndex());

  // Unloading removes the scene's objects and also destroys the entity that asked for the scene.
  cave->SetUnloadScene(true);
  EXPECT_TRUE(RunUntil([&] { return !cave; }));
  EXPECT_FALSE(Scene::Current().FindByName("Wall"));
}

TEST_F(GameLoopTest, AnEntityStaysBlockedUntilEveryReasonIsGone) {
  GameEntity& entity = gameContext().CreateEntity();
  // Lifting a block that was never set does nothing, and the entity need not have the component
  // yet.
  BlockedExtensions::Unblock(entity, "a");
  // The reason "a" is given twice but kept once, so a single Unblock lifts it: reasons form a set
  // and are not counted. The unknown "c" changes nothing.
  for (const char* reason : {"a", "b", "a"}) BlockedExtensions::Block(entity, reason);
  BlockedExtensions::Unblock(entity, "a");
  BlockedExtensions::Unblock(entity, "c");
  EXPECT_THAT(*entity.blocked().blockers, ElementsAre("b"));
  // Removing the last reason removes the whole component, so hasBlocked alone tells whether an
  // entity is blocked.
  BlockedExtensions::Unblock(entity, "b");
  EXPECT_FALSE(entity.hasBlocked());
}

}  // namespace
