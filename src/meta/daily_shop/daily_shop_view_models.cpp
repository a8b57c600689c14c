/*
 * Turns the stock of daily offers into a list and one card for each offer. The list model reads
 * the whole stock again at every added, changed or removed offer. A card listens to its own offer
 * for the purchased flag. Buying only sets a request flag on the offer, so the card's mark changes
 * when the purchased flag arrives and not at the click.
 */
#include "meta/daily_shop/daily_shop_view_models.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/records/rewards.h"
#include "meta/daily_shop/daily_shop_extensions.h"
#include "ui/kit/ui_helper.h"
#include "ui/kit/ui_views.h"

void DailyShopViewModel::Describe(Description<DailyShopViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Products", &DailyShopViewModel::Products);
}

void DailyShopViewModel::Initialize(const Value&) {
  UpdateList();
  listenerEntity = Contexts::sharedInstance().meta.CreateEntity();
  listenerEntity->AddAnyDailyShopProductListener(this);
  listenerEntity->AddAnyDailyShopProductRemovedListener(this);
}

// Destroying the listener entity takes both listeners with it, so a later change of the stock no
// longer calls this model.
void DailyShopViewModel::Destroy() {
  products.clear();
  if (listenerEntity) listenerEntity->Destroy();
  listenerEntity = {};
}

void DailyShopViewModel::OnAnyDailyShopProduct(MetaEntity&, const std::string&, double) { UpdateList(); }

void DailyShopViewModel::OnAnyDailyShopProductRemoved(MetaEntity&) { UpdateList(); }

// The list is built anew instead of patched, which is why the callbacks can ignore the entity they
// are given.
void DailyShopViewModel::UpdateList() {
  products.clear();
  for (MetaEntity& offer : Contexts::sharedInstance().meta.GetEntities(MetaMatcher::DailyShopProduct)) {
    products.emplace_back(offer);
  }
  OnPropertyChanged("Products");
}

void DailyShopProductViewModel::Describe(Description<DailyShopProductViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("RewardData", &DailyShopProductViewModel::Reward);
  d.Property("Cost", &DailyShopProductViewModel::Cost);
  d.Property("IsPurchased", &DailyShopProductViewModel::IsPurchased);
  d.Handler("Purchase", &DailyShopProductViewModel::Purchase);
  d.Handler("PurchaseWithConfirmation", &DailyShopProductViewModel::PurchaseWithConfirmation);
}

// The argument must hold a live offer, as it is used unchecked. The flag is read once here; from
// then on the listener keeps it current.
void DailyShopProductViewModel::Initialize(const Value& arg) {
  offer = arg.Get<MetaEntityRef>();
  const auto& [id, amount] = offer->dailyShopProduct();
  Announce("RewardData", rewardData, RewardLine(id, std::make_shared<RewardData>(RewardData{id, amount, {}})));
  UpdateStatus();
  const auto [currency, price] = DailyShopExtensions::GetProductCost(*offer);
  Announce("Cost", cost, UIHelper::FormatCurrency(currency, price));
  offer->AddDailyShopProductPurchasedListener(this);
}

void DailyShopProductViewModel::Destroy() {
  // A renewed stock may have taken the entity or its listeners away already, so both are tested
  // first.
  if (offer && offer->hasDailyShopProductPurchasedListener()) offer->RemoveDailyShopProductPurchasedListener(this);
  offer = {};
}

void DailyShopProductViewModel::OnDailyShopProductPurchased(MetaEntity&) { UpdateStatus(); }

void DailyShopProductViewModel::UpdateStatus() {
  Announce("IsPurchased", isPurchased, offer->isDailyShopProductPurchased());
}

void DailyShopProductViewModel::Purchase() {
  if (offer) offer->SetPurchaseDailyShopProduct(true);
}

// The stock may be renewed while the popup is open; then confirming buys nothing.
void DailyShopProductViewModel::PurchaseWithConfirmation() {
  if (!offer) return;
  const auto [id, amount] = offer->dailyShopProduct();
  const auto [currency, price] = DailyShopExtensions::GetProductCost(*offer);
  const ConfigEntityPtr config = ConfigManager::GetConfig(id);

  UIViews::Popup::ShopConfirmation.Show([&](ShopConfirmationPopupProperties& properties) {
    properties.name = config && config->hasInfo() ? config->info().name : "";
    properties.rewards = {std::make_shared<RewardData>(RewardData{id, amount, {}})};
    properties.costCurrency = currency;
    properties.costAmount = price;
    // Confirming happens after this method has returned, so the callback holds the offer and its
    // id by value and does not touch the card. Comparing ids catches an entity that has come to
    // carry another product.
    properties.purchase = [target = offer, id] {
      if (target && target->hasDailyShopProduct() && target->dailyShopProduct().id == id) {
        target->SetPurchaseDailyShopProduct(true);
      }
    };
  });
}
