/*
 * Moves collectables towards a target step by step. Execute picks those of one kind that are in
 * flight and done spreading, and hands each to the subclass's OnCollect, which can call
 * FlyToTarget until it returns true and then do the collecting.
 */
#include "dungeon/collectables/collectable_collect_system.h"

#include "dungeon/combat/targeting_systems.h"
#include "ecs/game.h"
#include "framework/utils/geometry.h"
#include "host/random.h"
#include "host/time.h"

namespace {

constexpr float kFlightSpeed = 15;
constexpr float kMultiplierGainPerSecond = 15;

}  // namespace

CollectableCollectSystem::CollectableCollectSystem(Contexts& contexts) : gameContext(contexts.game) {}

void CollectableCollectSystem::Execute() {
  const auto flying =
      GameMatcher::AllOf(TypeMatcher(), GameMatcher::CollectableProduct, GameMatcher::CollectCollectableProduct)
          .NoneOf(GameMatcher::SpawnCollectableProduct);

  for (GameEntity& collectable : gameContext.GetEntities(flying)) {
    const CollectCollectableProductComponent& flight = collectable.collectCollectableProduct();
    // Checked before OnCollect, because FlyToTarget reads the target's position without asking.
    if (TargetExtensions::IsAlive(flight.targetEntity, flight.targetEntityCreationIndex)) {
      OnCollect(collectable);
    } else {
      collectable.RemoveCollectCollectableProduct();
    }
  }
}

bool CollectableCollectSystem::FlyToTarget(GameEntity& collectable) {
  CollectCollectableProductComponent& flight = collectable.collectCollectableProduct();
  const Vector3 position = collectable.position().value;
  const Vector3 target = flight.targetEntity->position().value;

  Vector3 direction = Normalized(target - position);
  // Exactly on the target there is no direction, and the collectable could not back away.
  if (direction == Vector3{}) direction = ToVector3(Normalized(Random::InsideUnitCircle()));

  const float step = Time::FixedDelta();
  const Vector3 next = position + direction * step * kFlightSpeed * flight.dirMul;
  // In place: the view need not hear of it.
  flight.dirMul = std::min(flight.dirMul + kMultiplierGainPerSecond * step, 1.0f);
  // The multiplier climbs from -1 by 15 a second, so it turns positive after about 0.07 seconds
  // and is full after about 0.13. Before that arrival is not tested, or a collectable dropped on
  // its target would be collected without backing away. The test takes both ends of the step,
  // since a step can pass over the target.
  if (flight.dirMul > 0 && VectorExtensions::IsReached(position, next, target)) return true;

  collectable.ReplacePosition(next);
  return false;
}
