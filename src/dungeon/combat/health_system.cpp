/*
 * Hands each entity whose health changed, if ShouldProcessEntity accepts it, to the derived
 * class's HandleHealthEntity.
 */
#include "dungeon/combat/health_system.h"

#include "ecs/game.h"

HealthSystem::HealthSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::Health)), gameContext(contexts.game) {}

void HealthSystem::Execute(const GameEntities& entities) {
  for (GameEntity& entity : entities) HandleHealthEntity(entity);
}
