// The life of shop products: making the live ones at the start, running their countdowns and
// schedules, and refilling their free and rewarded units.
#pragma once

#include "ecs/fwd.h"

class ITimeService;

// Makes the live products that the save did not bring, and gives each the timers and counters it lacks.
class InitializeShopProductsSystem : public System {
 public:
  explicit InitializeShopProductsSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;
  void TearDown() override { addedProducts.Deactivate(); }

  // Destroys a product whose end time has passed.
  void InitializeProduct(MetaEntity& entity);

 private:
  void Offer(const ConfigEntity& config);

  MetaContext& metaContext;
  MetaCollector addedProducts;
};

// Turns what a trigger script returned into a live product.
class ShopTriggerSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit ShopTriggerSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity& entity) override;
  void Execute(const MetaEntities& entities) override;
};

class TimedShopProductTimeSystem : public System {
 public:
  explicit TimedShopProductTimeSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;

 private:
  MetaContext& metaContext;
  ITimeService& timeService;
  MetaGroup countdowns;
};

// The countdown of a scheduled product only says when to look at the clock; the clock decides.
class RefreshingShopProductSystem : public System {
 public:
  explicit RefreshingShopProductSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;
  void TearDown() override { dueProducts.Deactivate(); }

 private:
  MetaContext& metaContext;
  MetaGroup scheduledProducts;
  MetaCollector dueProducts;
};

class RefreshFreePurchaseSystem : public System {
 public:
  explicit RefreshFreePurchaseSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;
  void TearDown() override { refreshedProducts.Deactivate(); }

 private:
  MetaContext& metaContext;
  MetaCollector refreshedProducts;
};

// Refills rewarded units. No feature holds it.
class RewardedVideoRefreshSystem : public System {
 public:
  explicit RewardedVideoRefreshSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;

 private:
  MetaContext& metaContext;
  MetaGroup refillingProducts;
};

class ShopSystems : public Feature {
 public:
  explicit ShopSystems(Contexts& contexts);
};
