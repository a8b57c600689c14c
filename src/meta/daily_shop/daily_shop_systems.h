// Buying a daily offer, and renewing the stock whenever the daily shop's schedule comes round.
#pragma once

#include "ecs/fwd.h"

// A bought offer stays in the stock, flagged, and a second request on it is left standing.
class PurchaseDailyShopProductSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit PurchaseDailyShopProductSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity&) override { return true; }
  void Execute(const MetaEntities& entities) override;

  MetaContext& metaContext;
};

class RefreshDailyShopSystem : public System {
 public:
  explicit RefreshDailyShopSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;
  void TearDown() override;

  // Draws up to six offers from the candidates. No source of candidates is settled yet, so there are none.
  void CreateProducts();

 private:
  bool ShouldStock() const;

  MetaContext& metaContext;
  ConfigContext& configContext;
  MetaCollector addedProducts;
  MetaCollector refreshedProducts;
  MetaGroup offers;
};
