// What changes currencies as time passes or on request: recharging, energy refills and infinite periods.
#pragma once

#include "ecs/fwd.h"

class ITimeService;

// Keeps a recharge timer on exactly those currencies that a change has left below their maximum.
class StartCurrencyRechargeSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit StartCurrencyRechargeSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity& currency) override;
  void Execute(const MetaEntities& currencies) override;
};

// Runs the recharge timers, and turns each full one into a unit.
class CurrencyRechargeSystem : public System {
 public:
  CurrencyRechargeSystem(Contexts& contexts, ITimeService& time);

  void Execute() override;

 private:
  static void GrantDueUnits(MetaEntity& currency);

  ITimeService& time;
  MetaGroup recharging;
};

// Serves AddEnergy requests. One that cannot be paid for is dropped.
class AddEnergySystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit AddEnergySystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity& request) override;
  void Execute(const MetaEntities& requests) override;
  void Serve(const MetaEntity& request);
  static void CreateFlyingObjects(float amount);

  MetaContext& metaContext;
};

class InfiniteCurrencyTimerSystem : public System {
 public:
  InfiniteCurrencyTimerSystem(Contexts& contexts, ITimeService& time);

  void Execute() override;

 private:
  ITimeService& time;
  MetaGroup infinite;
};
