/*
 * Reacts to the Upgrade mark on an item: clears it, checks the item and trades pieces for one
 * level.
 */
#include "meta/items/upgrade_item_system.h"

#include "ecs/meta.h"
#include "meta/items/item_extensions.h"

UpgradeItemSystem::UpgradeItemSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(
          MetaMatcher::AllOf(MetaMatcher::Item, MetaMatcher::Level, MetaMatcher::Upgrade))) {}

bool UpgradeItemSystem::Filter(MetaEntity& item) { return item.isUpgrade(); }

void UpgradeItemSystem::Execute(const MetaEntities& items) {
  for (MetaEntity& item : items) {
    item.SetUpgrade(false);
    if (!ItemExtensions::CanUpgradeItem(&item)) continue;

    // The requirement is read before the level goes up: 12 pieces with 10 required leave 2.
    item.ReplacePiece(item.piece().value - ItemExtensions::GetTotalRequiredPiece(&item));
    item.ReplaceLevel(item.level().value + 1);
  }
}
