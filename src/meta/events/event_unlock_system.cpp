/*
 * Clears the lock of each event whose xp threshold the player has reached, once at the start and
 * again when the xp currency changes.
 */
#include "meta/events/event_unlock_system.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "meta/currencies/currency_extensions.h"

EventUnlockSystem::EventUnlockSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::Currency)), metaContext(contexts.meta) {}

bool EventUnlockSystem::Filter(MetaEntity& currency) {
  return currency.hasUniqueId() && currency.uniqueId().id == Constants::Currency::XP;
}

void EventUnlockSystem::UnlockEvents() {
  const double xp = CurrencyExtensions::GetCurrency(metaContext, Constants::Currency::XP);
  for (MetaEntity& event : metaContext.GetEntities(MetaMatcher::Event)) {
    // The threshold itself suffices: an event with unlockXp 100 opens at exactly 100.
    if (xp >= ConfigManager::GetConfig(event)->eventConfig().unlockXp) event.SetLocked(false);
  }
}
