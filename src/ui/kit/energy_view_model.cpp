#include "ui/kit/energy_view_model.h"

#include "ecs/config.h"
#include "ecs/meta.h"
#include "meta/currencies/currency_extensions.h"
#include "ui/kit/ui_helper.h"
#include "ui/kit/ui_views.h"

namespace {

// Asks for as much as recharging would ever give.
constexpr int kFullRefill = -1;

const EnergyConfigComponent& Offer() { return Contexts::sharedInstance().config.energyConfig(); }

}  // namespace

void EnergyViewModel::Describe(Description<EnergyViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("RefillCost", &EnergyViewModel::RefillCost);
  d.Property("AdRewardAmount", &EnergyViewModel::AdRewardAmount);
  d.Handler("Refill", &EnergyViewModel::Refill);
  d.Handler("WatchAd", &EnergyViewModel::WatchAd);
}

void EnergyViewModel::Initialize(const Value&) {
  refillCost = UIHelper::FormatCurrency(Offer().refillCostCurrency, Offer().refillCost);
  adRewardAmount = Offer().adRewardAmount;
}

void EnergyViewModel::Refill() {
  MetaContext& meta = Contexts::sharedInstance().meta;
  const EnergyConfigComponent& offer = Offer();
  if (!CurrencyExtensions::CanAfford(meta, offer.refillCostCurrency, offer.refillCost)) {
    return UIViews::Popup::Shop.Show([](ShopPopupProperties& properties) { properties.source = "refill"; });
  }
  meta.CreateEntity().AddAddEnergy(kFullRefill, offer.refillCost, offer.refillCostCurrency);
}

void EnergyViewModel::OnReward(bool isWatched) {
  if (isWatched) Contexts::sharedInstance().meta.CreateEntity().AddAddEnergy(Offer().adRewardAmount, 0, "");
}
