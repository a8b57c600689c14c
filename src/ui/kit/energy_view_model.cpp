/*
 * Offers an energy refill for a price or for a watched video, with the figures taken from the
 * energy configuration. From Initialize to Destroy a listener entity in the meta context reports
 * currency changes, and each report recomputes the flag that says whether the player can pay.
 * Energy is not changed here: both ways of getting it create an entity in the meta context that
 * carries the request.
 */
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
MetaContext& Meta() { return Contexts::sharedInstance().meta; }

}  // namespace

void EnergyViewModel::Describe(Description<EnergyViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("RefillCost", &EnergyViewModel::RefillCost);
  d.Property("AdRewardAmount", &EnergyViewModel::AdRewardAmount);
  d.Property("CanAffordRefill", &EnergyViewModel::CanAffordRefill);
  d.Handler("Refill", &EnergyViewModel::Refill);
  d.Handler("WatchAd", &EnergyViewModel::WatchAd);
}

void EnergyViewModel::Initialize(const Value&) {
  refillCost = UIHelper::FormatCurrency(Offer().refillCostCurrency, Offer().refillCost);
  adRewardAmount = Offer().adRewardAmount;
  // Initialize can run again without a Destroy in between, and a second listener would report each
  // change twice.
  if (!currencyListener) {
    currencyListener = Meta().CreateEntity();
    currencyListener->AddAnyCurrencyListener(this);
  }
  UpdateAffordability();
}

void EnergyViewModel::Destroy() {
  // Emptying the member first makes a second Destroy harmless and lets a later Initialize create a
  // new listener.
  if (const MetaEntityRef listener = std::exchange(currencyListener, {})) listener->Destroy();
}

void EnergyViewModel::UpdateAffordability() {
  const EnergyConfigComponent& offer = Offer();
  Announce("CanAffordRefill", canAffordRefill,
           CurrencyExtensions::CanAfford(Meta(), offer.refillCostCurrency, offer.refillCost));
}

void EnergyViewModel::Refill() {
  MetaContext& meta = Meta();
  const EnergyConfigComponent& offer = Offer();
  // Asks for the balance at the moment of the click instead of relying on the stored flag.
  if (!CurrencyExtensions::CanAfford(meta, offer.refillCostCurrency, offer.refillCost)) {
    return UIViews::Popup::Shop.Show([](ShopPopupProperties& properties) { properties.source = "refill"; });
  }
  meta.CreateEntity().AddAddEnergy(kFullRefill, offer.refillCost, offer.refillCostCurrency);
}

void EnergyViewModel::OnReward(bool isWatched) {
  if (isWatched) Contexts::sharedInstance().meta.CreateEntity().AddAddEnergy(Offer().adRewardAmount, 0, "");
}
