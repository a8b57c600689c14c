/*
 * Draws landing points at random until one suits, with a limit on the draws so that the search
 * ends even where none does, and builds the pods. Both kinds share the same landing components and
 * differ in prefab and in the component that marks them. The map's size is read from the dungeon
 * entity, which must exist before a point is asked for.
 */
#include "dungeon/pods/pod_extensions.h"

#include <numbers>
#include <stdexcept>

#include "core/constants.h"
#include "ecs/game.h"
#include "host/random.h"

namespace {

constexpr int kLandingMargin = 10;
constexpr float kBorderMargin = 3;
constexpr int kMaxDraws = 200;

GameContext& Game() { return Contexts::sharedInstance().game; }

Vector2Int MapSize() { return Game().dungeonEntity()->dungeonMap().size; }

bool IsInSightOfHero(Vector2 point) {
  const GameEntityPtr hero = Game().heroEntity();
  if (!hero) return false;
  // Each axis is compared on its own, so the sight is a rectangle around the hero, and a point on
  // its edge is outside.
  const Vector2 distance = glm::abs(point - Vector2(hero->position().value));
  return distance.x < Constants::Dungeon::VISIBLE_GRID_SIZE_X && distance.y < Constants::Dungeon::VISIBLE_GRID_SIZE_Y;
}

GameEntity& CreateLandingEntity(const std::string& prefab, Vector2 position, bool isFirstTime) {
  GameEntity& pod = Game().CreateEntity();
  pod.AddPrefab(prefab);
  pod.AddPosition(ToVector3(position));
  pod.AddScale(Vector3(PodExtensions::kPodScale));
  pod.AddRotation({});
  pod.AddUniqueId(NewGuid());
  pod.SetLanding(true);
  pod.AddTimer(0);
  pod.AddPodStats({.isFirstTime = isFirstTime});
  return pod;
}

}  // namespace

namespace PodExtensions {

Vector2 GetRandomRescuePos() {
  const Vector2Int size = MapSize();
  // Half the size caps the margin so that the bounds cannot cross: a map 12 wide gets 6 and 6, one
  // 100 wide gets 10 and 90.
  const Vector2Int margin = glm::min(size / 2, kLandingMargin);

  Vector2 point{};
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    point.x = static_cast<float>(Random::Range(margin.x, size.x - margin.x));
    point.y = static_cast<float>(Random::Range(margin.y, size.y - margin.y));
    if (!IsInSightOfHero(point)) break;
  }
  return point;
}

Vector2 GetRandomPosition(Vector2 center, float radius, float minDistance) {
  if (minDistance >= radius) throw std::invalid_argument("minDistance must be less than radius.");

  const Vector2Int size = MapSize();
  Vector2 point{};
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    const float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    point = center + Random::Range(minDistance, radius) * Vector2{std::cos(angle), std::sin(angle)};
    if (IsInsideGrid(point, size)) return point;
  }

  const Vector2 lastCell = size - 1;
  // On a map 100 wide the last draw is clamped to 3 to 96. On one 5 wide the margin shrinks to 2,
  // which leaves only 2.
  const Vector2 margin = glm::min(lastCell / 2.0f, kBorderMargin);
  return glm::clamp(point, margin, lastCell - margin);
}

bool IsInsideGrid(Vector2 position, Vector2Int gridSize) {
  return Rect{Vector2(kBorderMargin), Vector2(gridSize) - 2 * kBorderMargin}.Contains(position);
}

GameEntity& CreatePod(Vector2 podPos, bool isFirstTime) {
  GameEntity& pod = CreateLandingEntity("Prefabs/Game/Pods/Pod", podPos, isFirstTime);
  // ObjectiveTrackerSystem waits for this flag to go before it calls the rescue pod; a booster pod
  // does not carry it and holds nothing up.
  pod.SetPod(true);
  return pod;
}

GameEntity& GenerateBoosterPod(Vector2 podPos, const std::string& boosterId) {
  GameEntity& pod = CreateLandingEntity("Prefabs/Game/Pods/BoosterPod", podPos, false);
  pod.AddBoosterPod(boosterId);
  return pod;
}

}  // namespace PodExtensions
