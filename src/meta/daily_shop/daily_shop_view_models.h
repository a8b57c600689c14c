// The daily shop's screen: the list of offers, and one card for each with its price and a mark once
// it is bought.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"

struct RewardData;

// Takes no argument.
class DailyShopViewModel : public ViewModelBase,
                           public IAnyDailyShopProductListener,
                           public IAnyDailyShopProductRemovedListener {
 public:
  static void Describe(Description<DailyShopViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void OnAnyDailyShopProduct(MetaEntity& entity, const std::string& id, double amount) override;
  void OnAnyDailyShopProductRemoved(MetaEntity& entity) override;

  const std::vector<MetaEntityRef>& Products() const { return products; }

 private:
  void UpdateList();

  std::vector<MetaEntityRef> products;
  MetaEntityRef listenerEntity;
};

// Takes the MetaEntityRef of an offer.
class DailyShopProductViewModel : public ViewModelBase, public IDailyShopProductPurchasedListener {
 public:
  using RewardLine = std::pair<std::string, std::shared_ptr<RewardData>>;

  static void Describe(Description<DailyShopProductViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void Purchase();
  void PurchaseWithConfirmation();
  void OnDailyShopProductPurchased(MetaEntity& entity) override;

  const RewardLine& Reward() const { return rewardData; }
  const std::string& Cost() const { return cost; }
  bool IsPurchased() const { return isPurchased; }

 private:
  void UpdateStatus();

  MetaEntityRef offer;
  RewardLine rewardData;
  std::string cost;
  bool isPurchased = false;
};
