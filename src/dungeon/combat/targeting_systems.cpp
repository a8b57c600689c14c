/*
 * Chooses targets and stores each with its creation index, so that an entity object in new use is
 * not taken for the old target. The general system drops and picks again in every step, and the
 * drone's form changes only the groups that this works on. Enemies take another path: they keep a
 * target that is alive, targetable and in range, and otherwise try the hero.
 */
#include "dungeon/combat/targeting_systems.h"

#include "ecs/game.h"

namespace {

constexpr float kUnarmedRange = 1;

// A unit without an attacker component still has a reach, of 1.
float GetRange(const GameEntity& unit) { return unit.hasAttacker() ? unit.attacker().range : kUnarmedRange; }

bool IsInRange(const GameEntity& unit, const GameEntity& other) {
  return glm::distance(unit.position().value, other.position().value) <= GetRange(unit);
}

bool IsValidTarget(const GameEntity& unit) {
  const TargetComponent& target = unit.target();
  return TargetExtensions::IsValid(target) && target.entity->isTargetable() && IsInRange(unit, *target.entity);
}

// The sides are not symmetrical: the drone aims at enemies, but an enemy aims only at the hero.
// Units of other kinds have no opponents.
bool IsOppositeTeam(const GameEntity& unit, const GameEntity& other) {
  if (unit.isHero() || unit.isDrone()) return other.isEnemy();
  return unit.isEnemy() && other.isHero();
}

}  // namespace

bool TargetExtensions::IsAlive(GameEntityPtr entity, int creationIndex) {
  return entity && entity->isEnabled() && entity->creationIndex() == creationIndex;
}

bool TargetExtensions::IsValid(const TargetComponent& target) { return IsAlive(target.entity, target.creationIndex); }

TargetingSystem::TargetingSystem(Contexts& contexts) : gameContext(contexts.game) {}

void TargetingSystem::Initialize() {
  targeters = gameContext.GetGroup(GameMatcher::Targeter);
  candidates = gameContext.GetGroup(GameMatcher::Targetable);
}

void TargetingSystem::Execute() {
  for (GameEntity& targeter : targeters.Snapshot()) {
    if (targeter.hasTarget()) targeter.RemoveTarget();
    if (const GameEntityPtr target = GetTargetInRange(targeter)) targeter.AddTarget(target, target->creationIndex());
  }
}

GameEntityPtr TargetingSystem::GetTargetInRange(const GameEntity& targeter) const {
  const Vector3 position = targeter.position().value;
  GameEntityPtr nearest;
  float nearestSquaredDistance = 0;

  for (GameEntity& candidate : candidates.Snapshot()) {
    if (&candidate == &targeter || !IsOppositeTeam(targeter, candidate)) continue;

    const float squaredDistance = SquaredLength(candidate.position().value - position);
    // The first opponent is taken whatever its distance, since the starting 0 would turn all of
    // them away. Of two equally near, the one found first stays. Squares keep the order of
    // distances: 3 and 4 compare as 9 and 16.
    if (nearest && squaredDistance >= nearestSquaredDistance) continue;
    nearest = candidate;
    nearestSquaredDistance = squaredDistance;
  }
  // One range check is enough: if the nearest is out of reach, so are the others.
  return nearest && IsInRange(targeter, *nearest) ? nearest : GameEntityPtr();
}

// Replaces the base's groups without calling it; the inherited Execute then works on these.
void DroneTargetingSystem::Initialize() {
  targeters = gameContext.GetGroup(GameMatcher::AllOf(GameMatcher::Targeter, GameMatcher::Drone));
  candidates = gameContext.GetGroup(GameMatcher::AllOf(GameMatcher::Targetable, GameMatcher::Enemy));
}

EnemyTargetingSystem::EnemyTargetingSystem(Contexts& contexts) : gameContext(contexts.game) {}

void EnemyTargetingSystem::Initialize() {
  enemies = gameContext.GetGroup(GameMatcher::AllOf(GameMatcher::Targeter, GameMatcher::Enemy));
}

void EnemyTargetingSystem::Execute() {
  const GameEntityPtr hero = gameContext.heroEntity();

  for (GameEntity& enemy : enemies.Snapshot()) {
    // Dropping comes first, so an enemy can lose a stale target and take the hero in the same
    // step.
    if (enemy.hasTarget() && !IsValidTarget(enemy)) enemy.RemoveTarget();
    if (hero && !enemy.hasTarget() && IsInRange(enemy, *hero)) enemy.AddTarget(hero, hero->creationIndex());
  }
}
