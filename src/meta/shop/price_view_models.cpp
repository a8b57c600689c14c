/*
 * Shows what a shop product costs and turns a tap into a purchase request. The product's view
 * model lists its quantities and follows the free and rewarded counters of the live entity; the
 * view model of one quantity picks a price by the player's balances and follows currency changes.
 * Buying ends in RequestPurchase, which creates an entity for another system to act on, so no
 * balance changes here. The rewarded video's view model stands apart and follows the ad-free
 * state.
 */
#include "meta/shop/price_view_models.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "framework/utils/dbg.h"
#include "framework/utils/number_extensions.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/shop/shop_extensions.h"
#include "ui/kit/flying_object_helper.h"
#include "ui/kit/sprite_loader.h"
#include "ui/kit/ui_helper.h"
#include "ui/kit/ui_views.h"

namespace {

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

// Null when no live entity has the id; FreeUnits and RewardedUnits read that as 0 units.
MetaEntityPtr LiveProductOf(const ConfigEntity& config) {
  return ContextsExtensions::GetEntityWithUniqueId(Meta(), config.uniqueId().id);
}

int FreeUnits(const MetaEntity* live) {
  return live && live->hasFreePurchaseCounter() ? live->freePurchaseCounter().value : 0;
}

int RewardedUnits(const MetaEntity* live) {
  return live && live->hasRewardedCounter() ? live->rewardedCounter().amount : 0;
}

// `priceIndex` is a position in the price list of that quantity in the product's costMap, so the
// two must be passed as a matching pair.
void RequestPurchase(const std::string& productId, int quantity, int priceIndex, bool rewarded) {
  Meta().CreateEntity().AddPurchaseCurrencyShopProduct(productId, quantity, priceIndex, rewarded);
}

bool IsPlayerAdFree() { return !Meta().GetGroup(MetaMatcher::AdFree).empty(); }

}  // namespace

// The names must match those given to Announce and OnPropertyChanged below. NoFreeButHasRewarded
// is computed on reading and has no field, so whatever changes the free state or hasRewarded must
// announce it too.
void CurrencyShopProductViewModel::Describe(Description<CurrencyShopProductViewModel>& d) {
  using Self = CurrencyShopProductViewModel;
  d.Base<ViewModelBase>();
  d.Property("CurrencyOptions", &Self::currencyOptions);
  d.Property("CurrentOption", &Self::currentOption);
  d.Property("FreeState", &Self::freeState);
  d.Property("HasRewarded", &Self::hasRewarded);
  d.Property("NoFreeButHasRewarded", &Self::NoFreeButHasRewarded);
  d.Property("MaxRewardedAmount", &Self::maxRewardedAmount);
  d.Property("RemainingRewardedAmount", &Self::remainingRewardedAmount);
  d.Property("WatchedRewardedAmount", &Self::watchedRewardedAmount);
}

// An empty or unknown id leaves the defaults in place and adds no listener.
void CurrencyShopProductViewModel::Initialize(const Value& arg) {
  const std::string productId = arg.ToText();
  if (productId.empty()) return;
  const ConfigEntityRef config = ConfigManager::GetConfig(productId);
  if (!config) return;

  UpdateOptions(config);
  // Must come before SetRemainingRewardedAmount, which subtracts from this maximum.
  Announce("MaxRewardedAmount", maxRewardedAmount,
           config->hasRewardedShopProductConfig() ? config->rewardedShopProductConfig().rewardedVideo : 0);

  liveProduct = LiveProductOf(*config);
  // Set before the free state, because SetFreeState announces NoFreeButHasRewarded, which reads
  // it.
  Announce("HasRewarded", hasRewarded, RewardedUnits(liveProduct) > 0);
  if (liveProduct) {
    liveProduct->AddFreePurchaseCounterListener(this);
    liveProduct->AddRewardedCounterListener(this);
    SetRemainingRewardedAmount(RewardedUnits(liveProduct));
  }
  // A counter that stands at 0 means Recharging, while having no counter at all means NotFree.
  // FreeUnits gives 0 for both, hence the separate check.
  if (liveProduct && liveProduct->hasFreePurchaseCounter()) {
    OnFreePurchaseCounter(*liveProduct, FreeUnits(liveProduct));
  } else {
    SetFreeState(FreeStatus::NotFree);
  }
}

void CurrencyShopProductViewModel::Destroy() {
  // Empties the field first, so a second call finds nothing to remove.
  const MetaEntityRef live = std::exchange(liveProduct, {});
  if (live && live->hasFreePurchaseCounterListener()) live->RemoveFreePurchaseCounterListener(this);
  if (live && live->hasRewardedCounterListener()) live->RemoveRewardedCounterListener(this);
}

void CurrencyShopProductViewModel::OnFreePurchaseCounter(MetaEntity&, int value) {
  SetFreeState(value > 0 ? FreeStatus::Free : FreeStatus::Recharging);
}

void CurrencyShopProductViewModel::OnRewardedCounter(MetaEntity&, int amount) {
  Announce("HasRewarded", hasRewarded, amount > 0);
  OnPropertyChanged("NoFreeButHasRewarded");
  SetRemainingRewardedAmount(amount);
}

// The config must have a CurrencyShopProductConfig. CurrentOption is the quantity that
// GetShopCurrencyCost suggests for the player's present balances.
void CurrencyShopProductViewModel::UpdateOptions(const ConfigEntityRef& config) {
  Announce("CurrentOption", currentOption,
           ShopCurrencyOption(config, ShopExtensions::GetShopCurrencyCost(*config).first));

  currencyOptions.clear();
  for (const auto& [quantity, prices] : config->currencyShopProductConfig().costMap) {
    // A quantity of 0 gets no option here, although GetShopCurrencyCost does consider it.
    if (quantity > 0) currencyOptions.emplace_back(config, quantity);
  }
  OnPropertyChanged("CurrencyOptions");
}

void CurrencyShopProductViewModel::SetFreeState(FreeStatus state) {
  Announce("FreeState", freeState, state);
  OnPropertyChanged("NoFreeButHasRewarded");
}

void CurrencyShopProductViewModel::SetRemainingRewardedAmount(int amount) {
  Announce("RemainingRewardedAmount", remainingRewardedAmount, amount);
  // With a maximum of 5 and 3 units left, 2 count as watched.
  Announce("WatchedRewardedAmount", watchedRewardedAmount, maxRewardedAmount - amount);
}

void CurrencyShopProductElementViewModel::Describe(Description<CurrencyShopProductElementViewModel>& d) {
  using Self = CurrencyShopProductElementViewModel;
  d.Base<ViewModelBase>();
  d.Property("OpenAmount", &Self::quantity);
  d.Property("CurrentCost", &Self::currentCost);
  d.Property("CostCurrency", &Self::costCurrency);
  d.Property("CurrentAmount", &Self::currentAmount);
  d.Property("IsHardCurrency", &Self::isHardCurrency);
  d.Property("CanAfford", &Self::canAfford);
  d.Handler("Purchase", &Self::Purchase);
  d.Handler("PurchaseWithConfirmation", &Self::PurchaseWithConfirmation);
  d.Handler("PurchaseWithRewardedVideo", &Self::PurchaseWithRewardedVideo);
}

// May be called again with another option: the cost is worked out anew, but the listener is added
// once.
void CurrencyShopProductElementViewModel::Initialize(const Value& arg) {
  const auto* option = arg.As<ShopCurrencyOption>();
  if (!option || !option->first) return;

  std::tie(config, quantity) = *option;
  UpdateCost();
  if (listenerEntity) return;
  // The entity exists to carry the listener, so destroying it in Destroy ends the updates.
  listenerEntity = Meta().CreateEntity();
  listenerEntity->AddAnyCurrencyListener(this);
}

void CurrencyShopProductElementViewModel::Destroy() {
  if (listenerEntity) listenerEntity->Destroy();
}

// Runs on any currency change, since a new balance can switch the price itself. With prices of 200
// gold and then 50 diamonds, a player with 200 gold sees the gold price; with 199 the choice falls
// to the last price, the diamonds, and CanAfford compares those.
void CurrencyShopProductElementViewModel::UpdateCost() {
  // Has to come first, as Price() reads priceIndex.
  priceIndex = ShopExtensions::GetShopCurrencyCost(*config, quantity).second;
  const auto& [currencyId, price] = Price();
  const double balance = CurrencyExtensions::GetCurrency(Meta(), currencyId);

  Announce("IsHardCurrency", isHardCurrency, currencyId == Constants::Currency::DIAMOND);
  Announce("CurrentCost", currentCost, NumberExtensions::FormatNumber(price));
  Announce("CostCurrency", costCurrency, UIHelper::GetCurrencyRichText(currencyId));
  Announce("CurrentAmount", currentAmount, NumberExtensions::FormatNumber(balance));
  // Initialize sets the quantity without announcing it, so that is done here.
  OnPropertyChanged("OpenAmount");
  Announce("CanAfford", canAfford, balance >= price);
}

// Throws if the quantity or the index is not in the costMap. The reference points into the config.
const ShopCostData& CurrencyShopProductElementViewModel::Price() const {
  return config->currencyShopProductConfig().costMap.at(quantity).at(priceIndex);
}

void CurrencyShopProductElementViewModel::Purchase(bool confirmIfHardCurrency) {
  // A free unit skips both the balance check and the confirmation. The counter is read at the
  // moment of the tap, not from a stored copy.
  if (FreeUnits(LiveProductOf(*config)) <= 0) {
    priceIndex = ShopExtensions::GetShopCurrencyCost(*config, quantity).second;
    // canAfford and isHardCurrency date from the last UpdateCost, which each currency change
    // repeats.
    if (!canAfford) {
      FlyingObjectHelper::ShowFlyingTextOnClick("Not enough \n" + Price().currencyId + "s!", {0, 1, 0});
      return;
    }
    if (isHardCurrency && confirmIfHardCurrency) return PurchaseWithConfirmation();
  }
  RequestPurchase(config->uniqueId().id, quantity, priceIndex, /*rewarded=*/false);
}

void CurrencyShopProductElementViewModel::PurchaseWithConfirmation() {
  // The popup names the very price that confirming pays.
  priceIndex = ShopExtensions::GetShopCurrencyCost(*config, quantity).second;
  const std::shared_ptr<RewardsData> preview = ShopExtensions::GetProductRewards(*config);
  const InfoComponent info = config->hasInfo() ? config->info() : InfoComponent();

  UIViews::Popup::ShopConfirmation.Show([&](ShopConfirmationPopupProperties& properties) {
    properties.name = info.name;
    if (!info.image.empty()) properties.sprite = SpriteLoader::GetSprite(info.image);
    // The list of rewards stands in for a missing picture. The preview is null for a product
    // without content functions.
    if (preview && !properties.sprite) properties.rewards = preview->GetRewardsList();
    properties.costCurrency = Price().currencyId;
    properties.costAmount = Price().currencyAmount;
    // Captured by value, so what is bought stays what the popup shows, even if a currency change
    // moves priceIndex while it is open.
    properties.purchase = [id = config->uniqueId().id, amount = quantity, index = priceIndex] {
      RequestPurchase(id, amount, index, /*rewarded=*/false);
    };
  });
}

// Needs a rewarded unit on the live product but no balance. The price index is the one last
// chosen, sent along with the rewarded mark.
void CurrencyShopProductElementViewModel::PurchaseWithRewardedVideo() {
  if (RewardedUnits(LiveProductOf(*config)) <= 0) return;
  RequestPurchase(config->uniqueId().id, quantity, priceIndex, /*rewarded=*/true);
}

void RewardedVideoViewModel::Describe(Description<RewardedVideoViewModel>& d) {
  using Self = RewardedVideoViewModel;
  d.Base<ViewModelBase>();
  d.Field("rewardedType", &Self::rewardedType);
  d.Field("showConfirmationPopup", &Self::showConfirmationPopup);
  d.Field("confirmationPopupDescription", &Self::confirmationPopupDescription);
  d.Field("Watched", &Self::Watched);
  d.Property("IsAdFree", &Self::isAdFree);
  d.Property("IsVideoReady", &Self::isVideoReady);
  d.Handler("PlayVideo", &Self::PlayVideo);
  d.Handler("Play", &Self::Play);
  d.Handler("SetRewardedType", &Self::SetRewardedType);
}

void RewardedVideoViewModel::Initialize(const Value&) {
  OnPropertyChanged("IsVideoReady");
  UpdateStatus();
  // Initialize may run again; a second entity would make each change arrive twice.
  if (listenerEntity) return;
  listenerEntity = Meta().CreateEntity();
  listenerEntity->AddAnyAdFreeListener(this);
  listenerEntity->AddAnyAdFreeRemovedListener(this);
}

void RewardedVideoViewModel::Destroy() {
  if (listenerEntity) listenerEntity->Destroy();
}

// With a confirmation popup set, a ready video does not start here; Play has a handler of its own
// for that.
void RewardedVideoViewModel::PlayVideo() {
  if (!isVideoReady) return FlyingObjectHelper::ShowFlyingTextOnClick("Video is not available", {});
  if (!showConfirmationPopup) Play();
}

void RewardedVideoViewModel::Play() {
  Dbg::Log("here");
  // Asks for the ad-free state afresh rather than using isAdFree. For a player who is not ad-free,
  // Watched does not fire.
  if (IsPlayerAdFree()) Watched.Invoke();
}

// Serves both the adding and the removal of AdFree. It looks at the whole group, so removing one
// of two such marks leaves IsAdFree true.
void RewardedVideoViewModel::UpdateStatus() { Announce("IsAdFree", isAdFree, IsPlayerAdFree()); }
