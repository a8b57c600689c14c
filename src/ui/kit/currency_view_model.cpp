/*
 * Keeps a currency counter up to date from two sources, the currency entity's listeners and the
 * flying icons' events. Both lead to OnCurrency, which takes the balance, subtracts what is in
 * flight and announces the result. Initialize subscribes and shows the present state at once, with
 * the timers added for rechargeable currencies, and Destroy undoes the subscriptions.
 */
#include "ui/kit/currency_view_model.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "framework/ui/flying_object_module.h"
#include "framework/utils/number_extensions.h"
#include "framework/utils/time_helper.h"
#include "ui/kit/flying_object_data.h"
#include "ui/kit/ui_views.h"

// Announce and OnPropertyChanged use these same property names, so a rename has to be made in both
// places.
void CurrencyViewModel::Describe(Description<CurrencyViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("currencyId", &CurrencyViewModel::currencyId);
  d.Property("Amount", &CurrencyViewModel::Amount);
  // Short, as every other amount in the game: a full count of a huge balance no longer fits the pill.
  d.Property("AmountText", [](const CurrencyViewModel& counter) {
    return NumberExtensions::FormatNumber(static_cast<double>(counter.Amount()));
  });
  d.Property("Time", &CurrencyViewModel::Time);
  d.Property("IsInfinite", &CurrencyViewModel::IsInfinite);
  d.Property("InfiniteRemainingTime", &CurrencyViewModel::InfiniteRemainingTime);
  d.Handler("OpenShop", &CurrencyViewModel::OpenShop);
}

void CurrencyViewModel::Initialize(const Value&) {
  currency = ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, currencyId);
  flights = UIManager::GetModule<FlyingObjectModule>();

  currency->AddCurrencyListener(this);
  // Shows the present balance without waiting for a change. Both currency and flights must be set
  // by now, as OnCurrency reads them.
  OnCurrency(*currency, currency->currency().amount);
  flights->OnFlyingObjectCreated.Add(this, &CurrencyViewModel::OnFlightCreatedOrReached);
  flights->OnFlyingObjectReached.Add(this, &CurrencyViewModel::OnFlightCreatedOrReached);
  if (currency->isCurrencyRechargable()) FollowTimers();
}

void CurrencyViewModel::FollowTimers() {
  if (currency->hasCurrencyRecharge()) {
    OnCurrencyRecharge(*currency, currency->currencyRecharge().current, currency->currencyRecharge().duration);
  } else {
    OnCurrencyRechargeRemoved(*currency);
  }
  // The period may have ended while the counter was hidden.
  if (!currency->hasInfiniteCurrency()) ShowInfinite(false, 0);

  currency->AddCurrencyRechargeListener(this);
  currency->AddCurrencyRechargeRemovedListener(this);
  currency->AddInfiniteCurrencyListener(this);
  currency->AddInfiniteCurrencyRemovedListener(this);
}

// The timer listeners exist only for a rechargeable currency, so each is checked before removal.
// The null checks cover a counter that was not initialized.
void CurrencyViewModel::Destroy() {
  if (flights) {
    flights->OnFlyingObjectCreated.RemoveAll(this);
    flights->OnFlyingObjectReached.RemoveAll(this);
  }
  if (!currency) return;

  if (currency->hasCurrencyListener()) currency->RemoveCurrencyListener(this);
  if (currency->hasCurrencyRechargeListener()) currency->RemoveCurrencyRechargeListener(this);
  if (currency->hasCurrencyRechargeRemovedListener()) currency->RemoveCurrencyRechargeRemovedListener(this);
  if (currency->hasInfiniteCurrencyListener()) currency->RemoveInfiniteCurrencyListener(this);
  if (currency->hasInfiniteCurrencyRemovedListener()) currency->RemoveInfiniteCurrencyRemovedListener(this);
}

void CurrencyViewModel::OpenShop() {
  UIViews::Popup::Shop.Show([this](ShopPopupProperties& properties) {
    properties.source = "currency_icon";
    // A currency id of "gem" gives "shop_category_gems".
    properties.category = "shop_category_" + currencyId + "s";
  });
}

void CurrencyViewModel::OnCurrency(MetaEntity& entity, double balance) {
  if (&entity != currency) return;

  // With a balance of 120 and 20 in flight the counter shows 100. The min keeps a negative sum in
  // flight from lifting the number above the balance. Halves round to the even number, and a
  // balance beyond the 64-bit range is held at its limit instead of overflowing.
  const double landed = std::min(balance, balance - AmountInFlight());
  Announce("Amount", amount, SaturatingCast<int64_t>(RoundHalfToEven(landed)));
  OnPropertyChanged("AmountText");
}

void CurrencyViewModel::OnCurrencyRecharge(MetaEntity&, float current, float duration) {
  // Counts down: 45 of 60 gone leaves 15 to format.
  Announce("Time", time, TimeHelper::FormatTime(duration - current));
}

void CurrencyViewModel::OnCurrencyRechargeRemoved(MetaEntity&) { Announce("Time", time, "Full"); }

// The time is stored before IsInfinite is announced, so whoever reacts to the switch reads the
// matching time.
void CurrencyViewModel::ShowInfinite(bool infinite, double remainingTime) {
  infiniteRemainingTime = TimeHelper::FormatTime(remainingTime);
  Announce("IsInfinite", isInfinite, infinite);
  OnPropertyChanged("InfiniteRemainingTime");
}

// A created icon lowers the number and a landed one raises it, though the balance itself is
// unchanged. Flying objects of other kinds or currencies are ignored.
void CurrencyViewModel::OnFlightCreatedOrReached(FlyingObjectModule&, const FlyingObjectEventArgs& args) {
  const auto* icon = dynamic_cast<const CurrencyFlyingObjectData*>(args.data.get());
  if (icon && icon->currencyId == currencyId) OnCurrency(*currency, currency->currency().amount);
}

// Flights are looked up by the currency's icon asset, and no list means nothing is in flight. An
// icon marked as reached no longer counts, even while it is still in the list, so its amount shows
// as soon as it lands.
float CurrencyViewModel::AmountInFlight() const {
  const std::string& iconAsset = ConfigManager::GetConfig(currencyId)->currencyConfig().floatingImageAsset;
  const FlyingObjectModule::Flights* underWay = flights->GetFlyingObjectsWithId(iconAsset);
  if (!underWay) return 0;

  float sum = 0;
  for (const FlyingObjectDataPtr& data : *underWay) {
    const auto* icon = dynamic_cast<const CurrencyFlyingObjectData*>(data.get());
    if (icon && !icon->isReached) sum += icon->currencyAmount;
  }
  return sum;
}
