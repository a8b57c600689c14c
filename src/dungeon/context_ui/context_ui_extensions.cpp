/*
 * Keeps an owner's list of context UIs in step with the entities it names. The entries hold unique
 * ids, not entities, so one whose entity is gone can still be removed.
 */
#include "dungeon/context_ui/context_ui_extensions.h"

#include "ecs/game.h"
#include "host/random.h"

namespace ContextUIExtensions {

GameEntity& AddContextUI(GameEntity& owner, const std::string& pathToPrefab) {
  GameEntity& contextUI = Contexts::sharedInstance().game.CreateEntity();
  contextUI.AddContextUIObject(owner.uniqueId().id, pathToPrefab);
  contextUI.AddUniqueId(NewGuid());

  const auto entries = owner.hasAssignedContextUIs() ? owner.assignedContextUIs().data : MakeList<AssignedContextUI>();
  Require(entries).push_back({pathToPrefab, contextUI.uniqueId().id});
  // Set again even when it is the same list, so that collectors of this component learn of the new
  // entry.
  owner.ReplaceAssignedContextUIs(entries);
  return contextUI;
}

void RemoveContextUI(GameEntity& owner, const std::string& pathToPrefab) {
  if (!owner.hasAssignedContextUIs()) return;

  auto& entries = Require(owner.assignedContextUIs().data);
  const auto entry =
      std::ranges::find(entries.rbegin(), entries.rend(), pathToPrefab, &AssignedContextUI::pathToPrefab);
  if (entry == entries.rend()) return;

  const GameEntityPtr contextUI =
      ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().game, entry->uid);
  if (contextUI) contextUI->SetDestroyed(true);
  // The base of a reverse iterator lies one past its element, hence the step before converting.
  // For the element at index 2, entry's base is index 3 and the next one's is 2.
  entries.erase(std::next(entry).base());
}

bool HasContextUI(const GameEntity& owner, const std::string& pathToPrefab) {
  return owner.hasAssignedContextUIs() && std::ranges::count(Require(owner.assignedContextUIs().data), pathToPrefab,
                                                             &AssignedContextUI::pathToPrefab) > 0;
}

}  // namespace ContextUIExtensions
