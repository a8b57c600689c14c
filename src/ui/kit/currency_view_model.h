// The counter of one currency. It lags behind the balance by whatever is still flying towards it, so
// the number grows as each icon lands. For a currency that recharges it also has the timers.
#pragma once

#include <cstdint>
#include <string>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"

class FlyingObjectModule;
struct FlyingObjectEventArgs;

class CurrencyViewModel : public ViewModelBase,
                          public ICurrencyListener,
                          public ICurrencyRechargeListener,
                          public ICurrencyRechargeRemovedListener,
                          public IInfiniteCurrencyListener,
                          public IInfiniteCurrencyRemovedListener {
 public:
  static void Describe(Description<CurrencyViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  int64_t Amount() const { return amount; }
  // Until the next unit, or "Full".
  const std::string& Time() const { return time; }
  bool IsInfinite() const { return isInfinite; }
  const std::string& InfiniteRemainingTime() const { return infiniteRemainingTime; }

  void OpenShop();

  void OnCurrency(MetaEntity& entity, double balance) override;
  void OnCurrencyRecharge(MetaEntity& entity, float current, float duration) override;
  void OnCurrencyRechargeRemoved(MetaEntity& entity) override;
  void OnInfiniteCurrency(MetaEntity&, double remainingTime) override { ShowInfinite(true, remainingTime); }
  void OnInfiniteCurrencyRemoved(MetaEntity&) override { ShowInfinite(false, 0); }

 private:
  void FollowTimers();
  void ShowInfinite(bool infinite, double remainingTime);
  void OnFlightCreatedOrReached(FlyingObjectModule& sender, const FlyingObjectEventArgs& args);
  float AmountInFlight() const;

  std::string currencyId;

  MetaEntityRef currency;
  Ref<FlyingObjectModule> flights;
  int64_t amount = 0;
  std::string time;
  bool isInfinite = false;
  std::string infiniteRemainingTime;
};
