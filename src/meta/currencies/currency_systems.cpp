/*
 * Runs the timers that refill currencies or keep them infinite, and serves requests for energy. A
 * change of balance decides whether a recharge timer starts or goes; the running timers then
 * advance and turn the time gathered into units, which changes the balance again. Energy requests
 * are entities that are charged, granted and shown as flying icons, then destroyed. Infinite
 * periods count down on their own and end by losing their component.
 */
#include "meta/currencies/currency_systems.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/services/time/time_service.h"
#include "framework/ui/flying_object_module.h"
#include "framework/utils/time_helper.h"
#include "meta/currencies/currency_extensions.h"
#include "ui/kit/flying_object_helper.h"

using Constants::Currency::ENERGY;

StartCurrencyRechargeSystem::StartCurrencyRechargeSystem(Contexts& contexts)
    : ReactiveSystem(
          contexts.meta.CreateCollector(MetaMatcher::AllOf(MetaMatcher::Currency, MetaMatcher::CurrencyRechargable))) {}

bool StartCurrencyRechargeSystem::Filter(MetaEntity& currency) { return currency.hasCurrency(); }

void StartCurrencyRechargeSystem::Execute(const MetaEntities& currencies) {
  for (MetaEntity& currency : currencies) {
    // A balance exactly at the maximum is full. A timer already running is left alone below it, so
    // spending meanwhile does not restart the countdown.
    const bool isFull = currency.currency().amount >= CurrencyExtensions::GetRechargeMaximum(currency);
    if (isFull && currency.hasCurrencyRecharge()) {
      currency.RemoveCurrencyRecharge();
    } else if (!isFull && !currency.hasCurrencyRecharge()) {
      currency.AddCurrencyRecharge(0,
                                   ConfigManager::GetConfig(currency.uniqueId().id)->currencyRechargeConfig().duration);
    }
  }
}

CurrencyRechargeSystem::CurrencyRechargeSystem(Contexts& contexts, ITimeService& time)
    : time(time),
      recharging(contexts.meta.GetGroup(MetaMatcher::AllOf(MetaMatcher::Currency, MetaMatcher::CurrencyRecharge))) {}

void CurrencyRechargeSystem::Execute() {
  // A snapshot, since removing the timer takes the currency out of the group being walked.
  for (MetaEntity& currency : recharging.Snapshot()) {
    // A saved timer can outlive its configuration.
    if (!currency.isCurrencyRechargable()) {
      currency.RemoveCurrencyRecharge();
      continue;
    }

    const auto [before, duration] = currency.currencyRecharge();
    const float current = before + time.DeltaTime();
    // Written in place, so the progress is kept without a replace; it must be stored before
    // GrantDueUnits, which reads it back.
    currency.currencyRecharge().current = current;
    // Countdowns show whole seconds, so their listeners need no more than that.
    if (TimeHelper::IsSecondChanged(before, current)) currency.ReplaceCurrencyRecharge(current, duration);
    if (current >= duration) GrantDueUnits(currency);
  }
}

void CurrencyRechargeSystem::GrantDueUnits(MetaEntity& currency) {
  const auto [current, duration] = currency.currencyRecharge();
  const double held = currency.currency().amount;
  const double maximum = CurrencyExtensions::GetRechargeMaximum(currency);
  // With 3 held, a maximum of 10 and 130 seconds gathered at 60 each, two units are due and 5
  // results. A duration of zero fills up at once and is not divided by.
  const double recharged = duration > 0 ? std::min(held + std::floor(current / duration), maximum) : maximum;

  // What was bought beyond the maximum is the player's to keep.
  currency.ReplaceCurrency(std::max(held, recharged));
  if (recharged < maximum) {
    // The rest of the division goes on counting, 10 seconds in that case. At the maximum it is
    // dropped with the timer.
    currency.ReplaceCurrencyRecharge(std::fmod(current, duration), duration);
  } else {
    currency.RemoveCurrencyRecharge();
  }
}

AddEnergySystem::AddEnergySystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::AddEnergy)), metaContext(contexts.meta) {}

bool AddEnergySystem::Filter(MetaEntity& request) { return request.hasAddEnergy(); }

void AddEnergySystem::Execute(const MetaEntities& requests) {
  for (MetaEntity& request : requests) {
    Serve(request);
    // Destroyed even when Serve turned it down, so a refill that cannot be paid is not tried
    // again.
    request.Destroy();
  }
}

void AddEnergySystem::Serve(const MetaEntity& request) {
  const AddEnergyComponent& refill = request.addEnergy();
  // A full refill comes on top of what is left.
  const float amount = refill.amount > 0 ? static_cast<float>(refill.amount)
                                         : ConfigManager::GetConfig(ENERGY)->currencyRechargeConfig().max;

  // Stays empty for a free refill, which AddCurrency then leaves unreported.
  std::optional<CurrencyEventData> purchase;
  if (!refill.costCurrency.empty()) {
    // Leaves before anything is charged, granted or shown.
    if (!CurrencyExtensions::CanAfford(metaContext, refill.costCurrency, refill.cost)) return;

    purchase = CurrencyEventData{"energy_refill", ENERGY};
    CurrencyExtensions::SpendCurrency(metaContext, refill.costCurrency, refill.cost, purchase);
  }
  CurrencyExtensions::AddCurrency(metaContext, ENERGY, amount, purchase);
  CreateFlyingObjects(amount);
}

void AddEnergySystem::CreateFlyingObjects(float amount) {
  constexpr float kMaxIcons = 20;
  constexpr Vector2 kScreenCentre{0.5f, 0.5f};
  constexpr float kScatter = 0.075f;

  // Up to 20 icons share the amount evenly: 50 energy makes 20 icons of 2.5, and 3 makes 3 of 1.
  const float icons = std::min(amount, kMaxIcons);
  for (int i = 0; i < CeilToInt(icons); ++i) {
    const auto icon = FlyingObjectHelper::NewCurrencyIcon(ENERGY, amount / icons);
    icon->startViewportPosition = ToVector3(kScreenCentre + Random::InsideUnitCircle() * kScatter);
    UIManager::GetModule<FlyingObjectModule>()->CreateFlyingObject(icon);
  }
}

InfiniteCurrencyTimerSystem::InfiniteCurrencyTimerSystem(Contexts& contexts, ITimeService& time)
    : time(time), infinite(contexts.meta.GetGroup(MetaMatcher::InfiniteCurrency)) {}

void InfiniteCurrencyTimerSystem::Execute() {
  for (MetaEntity& currency : infinite.Snapshot()) {
    const double before = currency.infiniteCurrency().remainingTime;
    const double remaining = before - time.DeltaTime();
    currency.infiniteCurrency().remainingTime = remaining;
    if (TimeHelper::IsSecondChanged(before, remaining)) currency.ReplaceInfiniteCurrency(remaining);
    // From here CanAfford looks at the balance again and SpendCurrency charges.
    if (remaining <= 0) currency.RemoveInfiniteCurrency();
  }
}
