/*
 * Measures the time since a saved moment and credits it to the meta timers. Training timers and
 * currency recharge count up, infinite currencies count down, and the shop gets the same number of
 * seconds. The two public functions are not joined here: the caller passes the result of the first
 * on to the second, sign included.
 */
#include "meta/player/offline_time_extensions.h"

#include "core/game_services.h"
#include "ecs/meta.h"
#include "framework/services/time/time_service.h"
#include "framework/utils/dbg.h"
#include "meta/shop/shop_extensions.h"

namespace {

void AddToTrainingCards(MetaContext& meta, float seconds) {
  for (MetaEntity& card : meta.GetEntities(MetaMatcher::AllOf(MetaMatcher::TrainingCard, MetaMatcher::Training))) {
    card.ReplaceTimer(card.timer().value + seconds);
  }
}

void AddToCurrencies(MetaContext& meta, float seconds) {
  for (MetaEntity& currency : meta.GetEntities(MetaMatcher::CurrencyRecharge)) {
    currency.currencyRecharge().current += seconds;
  }
  for (MetaEntity& currency : meta.GetEntities(MetaMatcher::InfiniteCurrency)) {
    // With 30 seconds left and 100 added this leaves -70.
    currency.infiniteCurrency().remainingTime -= seconds;
  }
}

}  // namespace

float OfflineTimeExtension::GetOfflineTime(DateTime savedDate) {
  const DateTime now = GameServices::Time().UtcNow();
  Dbg::Log("{} {}", now.ToText(), savedDate.ToText());
  return static_cast<float>((now - savedDate).TotalSeconds());
}

void OfflineTimeExtension::AddOfflineTime(MetaContext& meta, float seconds) {
  Dbg::Log("Offline time: {}", LogColor::PINK, seconds);
  AddToTrainingCards(meta, seconds);
  AddToCurrencies(meta, seconds);
  ShopExtensions::AddOfflineTime(seconds);
}
