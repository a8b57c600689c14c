// The order board on the home screen: the board, a card, a card's row of ore, and a customer's picture.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"
#include "host/draw/sprite.h"
#include "host/widgets/pointer.h"
#include "ui/kit/order_card_list.h"

// An order and one of the ore ids that it asks for.
using OrderRequirement = std::pair<MetaEntityRef, std::string>;

// Takes no argument. It fills the list itself: author the fields of OrderCardList, and no list binder.
class OrdersViewModel : public ViewModelBase,
                        public OrderCardList,
                        public IAnyOrderObjectiveListener,
                        public IAnyCustomerOrderListener,
                        public IAnyCustomerOrderRemovedListener,
                        public IAnyCurrentDungeonListener {
 public:
  static void Describe(Description<OrdersViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnAnyOrderObjective(MetaEntity& entity, int currentAmount, int requiredAmount) override;
  void OnAnyCustomerOrder(MetaEntity& order) override { AddCard(order); }
  void OnAnyCustomerOrderRemoved(MetaEntity& order) override { RemoveCard(order); }
  void OnAnyCurrentDungeon(MetaEntity& entity, const std::string& id) override;

  int CurrentOrderCount() const { return currentOrderCount; }
  int RequiredOrderCount() const { return requiredOrderCount; }
  bool HasNextDungeon() const { return hasNextDungeon; }
  SpriteRef NextDungeonImage() const { return nextDungeonImage; }

 private:
  MetaEntityRef listener;
  int currentOrderCount = 0;
  int requiredOrderCount = 0;
  bool hasNextDungeon = false;
  SpriteRef nextDungeonImage;
};

// Takes the MetaEntityRef of an order. "CompleteOrder" is the card's tap.
class OrderViewModel : public ViewModelBase, public IMetaBagListener, public IPointerEnterHandler {
 public:
  static void Describe(Description<OrderViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnBag(MetaEntity&, const SharedMap<std::string, int>&) override { UpdateStatus(); }
  void OnPointerEnter(const PointerEvent& event) override;
  void CompleteOrder();
  const std::string& GetUniqueId() const { return uniqueId; }

  SpriteRef CustomerImage() const { return customerImage; }
  // For a list of OrderRequirementViewModel.
  const std::vector<OrderRequirement>& Requirements() const { return requirements; }
  bool CanComplete() const { return canComplete; }
  // The gold with its inline icon.
  const std::string& Reward() const { return reward; }
  bool HasGoldReward() const { return hasGoldReward; }
  // No order has a bonus.
  bool HasOrderBonus() const { return false; }
  std::string OrderBonus() const { return {}; }

 private:
  void UpdateRequirementList();
  void UpdateStatus();
  void CalculateReward();

  MetaEntityRef order;
  MetaEntityRef warehouse;
  std::string uniqueId;
  SpriteRef customerImage;
  std::vector<OrderRequirement> requirements;
  bool canComplete = false;
  std::string reward;
  bool hasGoldReward = false;
};

// Takes an OrderRequirement.
class OrderRequirementViewModel : public ViewModelBase, public IMetaBagListener, public IMetaUnitStatsListener {
 public:
  static void Describe(Description<OrderRequirementViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnBag(MetaEntity&, const SharedMap<std::string, int>&) override { UpdateProgression(); }
  void OnUnitStats(MetaEntity&, const SharedMap<StatAttribute, UnitStatData>&) override { UpdateProgression(); }

  const std::string& ObjectId() const { return objectId; }
  SpriteRef Sprite() const { return sprite; }
  bool HasSprite() const { return hasSprite; }
  // What the warehouse holds, and what the order asks for.
  std::string CurrentAmount() const;
  std::string RequiredAmount() const;
  bool CanComplete() const { return canComplete; }

 private:
  void UpdateProgression();
  void ShowProgression(int current, int required, bool isEnough);

  MetaEntityRef order;
  MetaEntityRef warehouse;
  std::string objectId;
  SpriteRef sprite;
  bool hasSprite = false;
  int currentAmount = 0;
  int requiredAmount = 0;
  bool canComplete = false;
};

// Takes the customer's number, an int from 1 to 6. These pictures are named without the underscore
// of the cards' customers.
class CustomerViewModel : public ViewModelBase {
 public:
  static void Describe(Description<CustomerViewModel>& d);

  void Initialize(const Value& arg) override;

  SpriteRef Sprite() const { return sprite; }

 private:
  SpriteRef sprite;
};
