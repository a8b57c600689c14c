/*
 * Walks a snapshot of the marked group, because removing the marker or destroying the entity
 * changes the group during the loop.
 */
#include "ecs/runtime/cleanup_system.h"

CleanupSystem::CleanupSystem(ContextCore& context, const MatcherCore& marker, Mode mode)
    : marked(context.GroupOf(marker)), markerIndex(marker.allOf.Next()), mode(mode) {}

void CleanupSystem::Cleanup() {
  for (Entity& entity : marked.Snapshot()) {
    if (mode == Mode::DestroyEntity) {
      entity.Destroy();
    } else {
      entity.RemoveComponent(markerIndex);
    }
  }
}
