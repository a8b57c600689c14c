/*
 * Adds the shop and the player's items: view models for categories, products, timed offers and
 * chests, and the popups that go with them.
 */
#include "app/components/components.h"
#include "meta/items/character_rotation.h"
#include "meta/items/item_view_models.h"
#include "meta/shop/item_chest.h"
#include "meta/shop/price_view_models.h"
#include "meta/shop/shop_view_models.h"
#include "meta/shop/timer_view_models.h"
#include "ui/popups/item_popups.h"
#include "ui/popups/shop_popups.h"

void RegisterShopComponents(ComponentRegistry& registry) {
  registry.Add<ShopViewModel, ShopCategoryViewModel, ShopProductViewModel, ShopPackNavigation>();
  registry.Add<CurrencyShopProductViewModel, CurrencyShopProductElementViewModel, RewardedVideoViewModel>();
  registry.Add<TimedShopProductViewModel, RefreshingShopProductViewModel, ItemChestViewModel>();
  registry.Add<ShopPopup, ShopConfirmationPopup, ShopPurchasingPopup>();

  // Items share this function with the shop, so their view models and popups are added here and
  // not in RegisterMetaComponents.
  registry.Add<ItemsViewModel, ItemViewModel, EquippedItemViewModel, CharacterRotation>();
  registry.Add<ItemPopup, ItemsPopup>();
}
