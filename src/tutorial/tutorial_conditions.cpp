/*
 * Answers each condition from the shared meta context at the moment of the call; nothing is kept,
 * so the answer may change from one event to the next.
 */
#include "tutorial/tutorial_conditions.h"

#include "ecs/meta.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/orders/order_extensions.h"

bool CanAffordCurrencyTutorialConditionData::IsConditionMet() const {
  return CurrencyExtensions::CanAfford(Contexts::sharedInstance().meta, currencyId, amount);
}

bool CanCompleteOrderTutorialConditionData::IsConditionMet() const {
  for (const MetaEntity& order : Contexts::sharedInstance().meta.GetEntities(MetaMatcher::Order)) {
    if (OrderExtensions::CanComplete(order)) return true;
  }
  return false;
}
