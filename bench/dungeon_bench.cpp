// A real run at its heaviest: a full window of rocks, and a crowd of enemies pressing on the hero
// while the drone shoots at them. The budgets, in the release build:
//   WholeStep      at most twice a bare Box2D step of the same bodies, growing no faster from 30 enemies to 300
//   FlowField      at most 1 ms for 81x101 cells
//   BuildDrawList  at most 2 ms and 50 draw calls
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

#include "core/config/config_manager.h"
#include "dungeon/enemies/enemy_spawn_system.h"
#include "dungeon/enemies/enemy_systems.h"
#include "dungeon/flow_field/flow_field_pathfinding.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "host/draw/draw_list.h"
#include "host/draw/stage.h"
#include "host/time.h"
#include "support/game/run_test.h"

namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr int kMostEnemies = 300;
constexpr int kSettlingSteps = 250;
constexpr int kTimedSteps = 1000;

double SecondsSince(Stopwatch::time_point start) {
  return std::chrono::duration<double>(Stopwatch::now() - start).count();
}

// Nobody dies, so the scene stays as it is for as long as it is timed.
class Siege : public RunTest, public Tracked {
 public:
  explicit Siege(int enemyCount) {
    PatchConfig(R"({"hero_1": {"HeroConfig": {"baseStats": {"HEALTH": 1e9}}},
                    "enemy_mite": {"EnemyConfig": {"stats": {"HEALTH": 1e9}}}})");
    LandAndStepOut();
    for (Vector2Int cell{}; cell.y < Map().size.y; ++cell.y) {
      for (cell.x = 0; cell.x < Map().size.x; ++cell.x) {
        if (glm::length(Vector2(cell - kMiddle)) > kClearingRadius) PlaceRock(cell, "rock_copper");
      }
    }
    TeleportHero(kMiddle + Vector2Int{0, 1});

    for (int i = 0; i < enemyCount; ++i) {
      const Vector2 place = kSpacing * (Vector2(i % kRowLength, i / kRowLength) - kRowLength / 2.0f);
      EnemySpawnSystem::CreateEnemy(*ConfigManager::GetConfig("enemy_mite"), Vector2(kMiddle) + place);
    }
    RunSteps(kSettlingSteps);

    Host::On(Phase::Input).Add(this, [this] { stepStart = Stopwatch::now(); });
    Host::On(Phase::Physics).Add(this, [this] { stepSeconds = SecondsSince(stepStart); });
  }

  // Runs a frame with one step, and times that step: the systems, the views and the physics.
  double TimeStep() {
    stepSeconds = 0;
    while (stepSeconds == 0) RunFrames();
    return stepSeconds;
  }

  static const DungeonMapComponent& Map() { return Dungeon().dungeonMap(); }
  using RunTest::gameContext;

 private:
  static constexpr float kClearingRadius = 9;
  static constexpr int kRowLength = 17;
  static constexpr float kSpacing = 0.67f;

  void TestBody() override {}

  Stopwatch::time_point stepStart;
  double stepSeconds = 0;
};

// The same bodies in Box2D alone, steered by the same field.
class BareWorld {
 public:
  explicit BareWorld(GameContext& game) {
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (const GameEntity& rock : game.GetEntities(GameMatcher::Rock)) Add(rock, b2_staticBody, box);

    b2CircleShape circle;
    circle.m_radius = kHeroRadius;
    hero = &Add(*game.heroEntity(), b2_dynamicBody, circle);

    circle.m_radius = kEnemyRadius;
    for (const GameEntity& enemy : game.GetEntities(GameMatcher::Enemy)) {
      enemies.push_back(&Add(enemy, b2_dynamicBody, circle));
      speed = static_cast<float>(UnitStatExtensions::StatOf(enemy, StatTypes::MOVEMENT_SPEED));
    }
  }

  double TimeStep(const DungeonMapComponent& map) {
    hero->SetLinearVelocity({0, 0});
    for (b2Body* enemy : enemies) {
      const Vector2Int cell = DungeonExtensions::CellAt({enemy->GetPosition().x, enemy->GetPosition().y});
      const Vector2 velocity =
          speed * EnemyMoveSystem::GetFlowFieldDirection(cell, map.size, Require(map.flowFieldDirections));
      enemy->SetLinearVelocity({velocity.x, velocity.y});
    }

    const auto start = Stopwatch::now();
    world.Step(Time::FixedDelta(), kVelocityPasses, kPositionPasses);
    return SecondsSince(start);
  }

 private:
  static constexpr float kHeroRadius = 0.38f;
  static constexpr float kEnemyRadius = 0.33f;
  static constexpr int kVelocityPasses = 4;
  static constexpr int kPositionPasses = 3;

  b2Body& Add(const GameEntity& entity, b2BodyType type, const b2Shape& shape) {
    b2BodyDef definition;
    definition.type = type;
    definition.fixedRotation = true;
    definition.position = {entity.position().value.x, entity.position().value.y};

    b2Body& body = *world.CreateBody(&definition);
    body.CreateFixture(&shape, 1)->SetFriction(0);
    return body;
  }

  b2World world{b2Vec2(0, 0)};
  b2Body* hero = nullptr;
  std::vector<b2Body*> enemies;
  float speed = 0;
};

// The two take turns, so that whatever else the machine does slows both alike.
void WholeStep(benchmark::State& state) {
  Siege siege(static_cast<int>(state.range(0)));
  BareWorld bare(Siege::gameContext());

  double whole = 0;
  double floor = 0;
  for (auto _ : state) {
    const double seconds = siege.TimeStep();
    state.SetIterationTime(seconds);
    whole += seconds;
    floor += bare.TimeStep(Siege::Map());
  }
  state.counters["bareMs"] = floor * 1000 / static_cast<double>(state.iterations());
  state.counters["timesBare"] = whole / floor;
  state.counters["rocks"] = Siege::gameContext().GetGroup(GameMatcher::Rock).count();
}

// An open floor is the worst case: every cell is reached.
void FlowField(benchmark::State& state) {
  constexpr Vector2Int kSize{81, 101};
  const FlowFieldPathfinding::Flags rocks(kSize.x * kSize.y);
  Log::SetEchoInfo(false);
  for (auto _ : state) benchmark::DoNotOptimize(FlowFieldPathfinding::GenerateFlowField(kSize, rocks, kSize / 2));
}

void BuildDrawList(benchmark::State& state) {
  const Siege siege(kMostEnemies);
  DrawList list;
  Stage::Compose(list);  // Sprites are rasterised when first drawn.

  for (auto _ : state) Stage::Compose(list);
  state.counters["drawCalls"] = list.Batches().size();
  state.counters["quads"] = list.Quads().size();
}

}  // namespace

BENCHMARK(WholeStep)
    ->Arg(30)
    ->Arg(kMostEnemies)
    ->Iterations(kTimedSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FlowField)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildDrawList)->Iterations(kTimedSteps)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
