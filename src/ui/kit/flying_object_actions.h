// Actions that animate rewards. Each makes its flights, paused, when it is pushed, so that the counters
// hold the amounts back while it waits in the queue. It launches them when its turn comes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ecs/records/rewards.h"
#include "framework/actions/action_queue.h"
#include "framework/ui/flying_object_module.h"

class FunctionData;

// Completes once each of its flights has raised the awaited event.
class FlyingObjectsAction : public AbstractAction {
 public:
  void Start() override;
  void End() override;

 protected:
  using Moment = FlyingObjectModule::FlightEvent FlyingObjectModule::*;

  explicit FlyingObjectsAction(Moment awaited = &FlyingObjectModule::OnFlyingObjectReached) : awaited(awaited) {}

  void Spawn(const FlyingObjectDataPtr& data);

  // Those still on their way.
  FlyingObjectModule::Flights spawnedObjects;

 private:
  void OnFlightEvent(FlyingObjectModule& sender, const FlyingObjectEventArgs& args);

  Moment awaited;
};

// Up to ten icons and a "+amount" text. An empty target is the currency's own.
class CreateCurrencyFlyingObjectAction : public FlyingObjectsAction {
 public:
  CreateCurrencyFlyingObjectAction(std::string currencyId, int amount, Vector2 viewportPosition, std::string targetId);

  void Create() override;
  void Start() override;

 private:
  std::string currencyId;
  int amount;
  Vector2 viewportPosition;
  std::string targetId;
};

// Up to twenty flights from a factory.
class CreateFlyingObjectAction : public FlyingObjectsAction {
 public:
  CreateFlyingObjectAction(std::function<FlyingObjectDataPtr()> data, int amount)
      : data(std::move(data)), amount(amount) {}

  void Create() override;

 private:
  std::function<FlyingObjectDataPtr()> data;
  int amount;
};

class CreateStarFlyingObjectAction : public FlyingObjectsAction {
 public:
  void Create() override;
};

struct RewardResult {
  OrderedMap<std::string, double> currencies;
};

// Shows rewards in the reward popup while their icons fly from the middle of the screen.
class RewardsWithPopupAction : public FlyingObjectsAction {
 public:
  // From a script run that has ended.
  explicit RewardsWithPopupAction(FunctionData& functionData);
  explicit RewardsWithPopupAction(const RewardResult& rewardResult);

  void Create() override;
  void Start() override;

 private:
  void Add(RewardsData::RewardsById& kind, const std::shared_ptr<RewardData>& reward);

  // The currencies and items.
  std::shared_ptr<RewardsData> rewards = std::make_shared<RewardsData>();
};
