// The two ways in which a product reaches the player: bought in the shop, or granted without payment.
#pragma once

#include <string>

#include "base/collections.h"
#include "ecs/fwd.h"
#include "framework/services/service.h"

class IAnalyticsService;

// Carries out purchase requests. A rewarded unit pays when one is asked for, else a free unit, else the
// price. One payment buys the whole quantity. Every request ends in a save.
class PurchaseCurrencyShopProductSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit PurchaseCurrencyShopProductSystem(Contexts& contexts);

 private:
  enum class Payment { Refused, Made, Instalment };

  bool Filter(MetaEntity&) override { return true; }
  void Execute(const MetaEntities& requests) override;
  void Purchase(const MetaEntity& request);
  Payment Pay(const MetaEntity& request, const ConfigEntity& config);

  MetaContext& metaContext;
};

class StoreHandlerService : public AbstractService {
 public:
  explicit StoreHandlerService(IAnalyticsService& analytics) : analytics(analytics) {}

  void OnInit() override { Status = ServiceStatus::INITIALIZED; }
  void OnDestroy() override {}

  // Grants one unit and saves.
  void OnProcessPurchase(const std::string& productId);
  // The map is the funnel's payload, in which nothing is listed.
  OrderedMap<std::string, int> ExecuteRewardScript(const ConfigEntity& configEntity);

 private:
  void SendIAPFunnelEvent(const OrderedMap<std::string, int>& payload, bool wasDelivered);

  IAnalyticsService& analytics;
};
