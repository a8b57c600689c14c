#include "core/game.h"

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

struct FlakySystem : System {
  FlakySystem(int& failures, int& cleanups) : failures(failures), cleanups(cleanups) {}

  void Execute() override {
    if (failures-- > 0) throw std::runtime_error("flaky");
  }
  void Cleanup() override { ++cleanups; }

  int& failures;
  int& cleanups;
};

struct Lamp : SceneComponent, IEntityBehaviour {
  void Initialize(GameEntity& bound) override { entity = bound; }

  GameEntityRef entity;
};

using GameLoopTest = GameTest;

TEST_F(GameLoopTest, AnErrorEndsItsStepAndOnlyTheFirstFourAreRethrown) {
  Start();
  TakeLog(LogType::Error);
  int failures = 6;
  int cleanups = 0;
  Scene::Current().FindComponents<Game>().at(0)->Systems().Add<FlakySystem>(failures, cleanups);

  RunSteps(8);
  EXPECT_EQ(cleanups, 2);
  EXPECT_EQ(TakeLog(LogType::Exception).size(), 4u);
  EXPECT_THAT(TakeLog(LogType::Error), ElementsAre("flaky", "flaky"));
}

TEST_F(GameLoopTest, TheTimescaleDividesTheStepUnlessItIsZero) {
  for (const auto& [scale, step] : {std::pair(2.0f, 0.01f), {0.5f, 0.04f}, {0.0f, 0.04f}}) {
    Game::SetTimescale(scale);
    EXPECT_EQ(Game::Timescale(), scale);
    EXPECT_FLOAT_EQ(Time::FixedDelta(), step);
  }
}

TEST_F(GameLoopTest, AGameStateChangesOnePhaseAStep) {
  Start();
  const GameEntityRef first = GameStateContextExtensions::ChangeGameState(gameContext());
  RunSteps(3);
  EXPECT_TRUE(first->isActiveGameState());
  EXPECT_EQ(first->GetComponentIndices().size(), 1u);

  const GameEntityRef second = GameStateContextExtensions::ChangeGameState(gameContext());
  for (int step = 1; step <= 4; ++step) {
    RunSteps();
    EXPECT_THAT((std::array{first->isOnExitingGameState(), second->isOnEnteringGameState(),
                            first->isOnExitedGameState(), second->isOnEnteredGameState()}),
                ElementsAre(step >= 1, step >= 2, step >= 3, step >= 4));
  }
  RunSteps();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second->isActiveGameState());
}

TEST_F(GameLoopTest, ATransitionHoldsTheOldStateUntilTheScreenIsCovered) {
  Start();
  const GameEntityRef first = GameStateContextExtensions::ChangeGameState(gameContext());
  RunSteps(3);
  const GameEntityRef next = GameStateContextExtensions::ChangeGameStateWithTransition(gameContext());
  const GameEntityRef transition = gameContext().changeGameStateEntity();
  RunSteps(6);
  EXPECT_TRUE(first->isActiveGameState() && first->isOnExitingGameState() && !first->isOnExitedGameState());

  EXPECT_TRUE(RunUntil([&] { return next->isActiveGameState(); }));
  EXPECT_FALSE(first || transition);
}

TEST_F(GameLoopTest, AnEntityLoadsAndUnloadsItsScene) {
  WriteAsset("Scenes/Cave.json", R"({"children": [
    {"name": "Wall", "Lamp": {}, "Lamp#2": {}, "children": [{"name": "Niche", "Lamp": {}}]}]})");
  ComponentRegistry::Current().AddAs<Lamp>("Lamp");
  Start();
  const GameEntityRef cave = gameContext().CreateEntity();
  cave->AddScene("Cave");
  ASSERT_TRUE(RunUntil([&] { return cave->hasSceneLoading(); }));
  ASSERT_TRUE(RunUntil([&] { return cave->isSceneLoaded(); }));
  EXPECT_FALSE(cave->hasSceneLoading());

  const std::vector<Lamp*> lamps = Scene::Current().FindComponents<Lamp>();
  ASSERT_EQ(lamps.size(), 3u);
  EXPECT_EQ(lamps[0]->entity->creationIndex(), lamps[1]->entity->creationIndex());
  EXPECT_GT(lamps[2]->entity->creationIndex(), lamps[0]->entity->creationIndex());

  cave->SetUnloadScene(true);
  EXPECT_TRUE(RunUntil([&] { return !cave; }));
  EXPECT_FALSE(Scene::Current().FindByName("Wall"));
}

TEST_F(GameLoopTest, AnEntityStaysBlockedUntilEveryReasonIsGone) {
  GameEntity& entity = gameContext().CreateEntity();
  BlockedExtensions::Unblock(entity, "a");
  for (const char* reason : {"a", "b", "a"}) BlockedExtensions::Block(entity, reason);
  BlockedExtensions::Unblock(entity, "a");
  BlockedExtensions::Unblock(entity, "c");
  EXPECT_THAT(*entity.blocked().blockers, ElementsAre("b"));
  BlockedExtensions::Unblock(entity, "b");
  EXPECT_FALSE(entity.hasBlocked());
}

}  // namespace
