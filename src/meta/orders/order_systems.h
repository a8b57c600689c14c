// The order board. Orders turn the warehouse's ore into gold, and enough of them open the next dungeon.
// The tracker, the generator and the completion run in that order, so the replacement for a dungeon's
// last order already belongs to the next dungeon.
#pragma once

#include <string>

#include "ecs/fwd.h"
#include "framework/script/script_property.h"
#include "meta/orders/order_extensions.h"

struct OrderLevelData;

// Moves on to the next dungeon once the objective is reached.
class OrderTrackerSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit OrderTrackerSystem(Contexts& contexts);

  void Initialize() override;

 private:
  bool Filter(MetaEntity& entity) override;
  void Execute(const MetaEntities& objectives) override;
  void Track(MetaEntity& objective);

  MetaContext& metaContext;
};

// Tops the board up on request, but never beyond what the objective still needs.
class GenerateOrderSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit GenerateOrderSystem(Contexts& contexts);

  void Initialize() override;

 private:
  bool Filter(MetaEntity& request) override;
  void Execute(const MetaEntities& requests) override;
  void GenerateOrder();
  // Prefers the ores that the open orders ask for least.
  void FillPossibleBoardObjectsBuffers(int typeAmount);
  OrderRequirements FillRequirements(const OrderLevelData& orderData, int amount, bool isRichTrader);

  MetaContext& metaContext;
  ConfigContext& configContext;
  MetaGroup openOrders;
  // Weights by ore id, for the order being made.
  OrderedMap<std::string, float> candidates;
};

// Fills the orders that are marked CompleteOrder, or takes the mark off when the ore is short.
class CompleteOrderSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit CompleteOrderSystem(Contexts& contexts);

  static bool IsAllRequirementsSatisfied(const OrderRequirements& requirements) {
    return OrderExtensions::IsAllRequirementsSatisfied(requirements);
  }

 private:
  bool Filter(MetaEntity& order) override;
  void Execute(const MetaEntities& orders) override;
  void Complete(MetaEntity& order, const OrderRequirements& requirements);

  MetaContext& metaContext;
};

// From a player level on, sweeping over the cards completes orders. It is in no system tree.
class UnlockMultiOrderSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit UnlockMultiOrderSystem(Contexts& contexts);

  void Initialize() override { UnlockIfDue(); }

 private:
  bool Filter(MetaEntity& player) override;
  void Execute(const MetaEntities&) override { UnlockIfDue(); }
  void UnlockIfDue();

  MetaContext& metaContext;
  ConfigContext& configContext;
};

// Always gives 1. It is not registered, so no configuration can call it.
class GetMaxOrderRewardZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<GetMaxOrderRewardZSF>& d) {
    d.Field("multiplier", &GetMaxOrderRewardZSF::multiplier);
  }
  Value Execute(FunctionData*) override { return 1; }

  ZarnScriptProperty<double> multiplier;
};
