/*
 * Keeps a list of blockers on the entity, adding the component with the first and removing it with
 * the last, so that its mere presence means blocked.
 */
#include "core/blocked_extensions.h"

#include "ecs/game.h"

void BlockedExtensions::Block(GameEntity& entity, const std::string& blocker) {
  if (!entity.hasBlocked()) {
    entity.AddBlocked(MakeList<std::string>({blocker}));
    return;
  }
  std::vector<std::string>& blockers = Require(entity.blocked().blockers);
  // A blocker is listed once however often it blocks, so a single Unblock takes it back.
  if (!Contains(blockers, blocker)) blockers.push_back(blocker);
}

void BlockedExtensions::Unblock(GameEntity& entity, const std::string& blocker) {
  if (!entity.hasBlocked()) return;

  std::vector<std::string>& blockers = Require(entity.blocked().blockers);
  std::erase(blockers, blocker);
  if (blockers.empty()) entity.RemoveBlocked();
}
