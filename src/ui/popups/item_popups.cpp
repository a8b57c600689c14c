/*
 * Fills two popups from the meta context just before they come on screen. The popup for one item
 * resolves the id in its properties to an entity. The collection popup rebuilds its list and both
 * counts at each appearance, and again whenever its listener entity reports a level change or a
 * removed lock, until it has disappeared.
 */
#include "ui/popups/item_popups.h"

#include <algorithm>

void ItemPopup::Describe(Description<ItemPopup>& d) {
  d.Base<UIPopup>();
  d.Property("ItemId", &ItemPopup::itemId);
  d.Property("ItemEntity", &ItemPopup::itemEntity);
}

void ItemPopup::OnBeforeAppear() {
  // The id is stored first, because the lookup below reads the member and not the properties.
  Announce("ItemId", itemId, Properties().itemId);
  Announce("ItemEntity", itemEntity,
           ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, itemId));
}

void ItemsPopup::Describe(Description<ItemsPopup>& d) {
  d.Base<UIPopup>();
  d.Property("Items", &ItemsPopup::items);
  d.Property("TotalItemCount", &ItemsPopup::totalItemCount);
  d.Property("DiscoveredItemCount", &ItemsPopup::discoveredItemCount);
}

void ItemsPopup::OnBeforeAppear() {
  UpdateContent();
  // An appearance without a disappearance before it keeps the existing entity; a second one would
  // run UpdateContent twice for one change.
  if (metaListener) return;

  metaListener = Contexts::sharedInstance().meta.CreateEntity();
  metaListener->AddMetaAnyLevelListener(this);
  metaListener->AddMetaAnyLockedRemovedListener(this);
}

void ItemsPopup::OnAfterDisappear() {
  if (metaListener) metaListener->Destroy();
  metaListener = {};
}

void ItemsPopup::UpdateContent() {
  const MetaEntities owned = Contexts::sharedInstance().meta.GetEntities(MetaMatcher::Item);
  const auto isUnlocked = [](const MetaEntityRef& item) { return !item->isLocked(); };

  Announce("Items", items, std::vector<MetaEntityRef>(owned.begin(), owned.end()));
  // Both counts read the list stored just above, so it has to come first. Five items of which two
  // are locked give a total of 5 and 3 discovered.
  Announce("TotalItemCount", totalItemCount, static_cast<int>(items.size()));
  Announce("DiscoveredItemCount", discoveredItemCount, static_cast<int>(std::ranges::count_if(items, isUnlocked)));
}
