// The clocks on product cards. Both take the product's id and follow its live product.
#pragma once

#include <string>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"

// How long the offer lasts.
class TimedShopProductViewModel : public ViewModelBase, public ITimedShopProductListener {
 public:
  static void Describe(Description<TimedShopProductViewModel>& d);

  // An empty id means the same product as before.
  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnTimedShopProduct(MetaEntity& entity, double seconds) override;

 private:
  ConfigEntityRef config;
  MetaEntityRef liveProduct;
  std::string remainingTime;
};

// How long until the schedule refreshes, or else until the rewarded units refill.
class RefreshingShopProductViewModel : public ViewModelBase,
                                       public IRefreshingShopProductListener,
                                       public IRewardedRefreshTimeListener {
 public:
  static void Describe(Description<RefreshingShopProductViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnRefreshingShopProduct(MetaEntity&, double, DateTime) override { UpdateTimer(); }
  void OnRewardedRefreshTime(MetaEntity&, double) override { UpdateTimer(); }

 private:
  void UpdateTimer();
  std::optional<double> SecondsLeft() const;

  MetaEntityRef liveProduct;
  bool hasTimer = false;
  std::string remainingTime;
};
