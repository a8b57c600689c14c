// What must hold of the player's progress for a flow to take an event.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <string_view>

struct TutorialConditionData {
  virtual ~TutorialConditionData() = default;
  virtual bool IsConditionMet() const = 0;
};

struct CanAffordCurrencyTutorialConditionData : TutorialConditionData {
  bool IsConditionMet() const override;

  std::string currencyId;
  int amount = 0;
};
BOOST_DESCRIBE_STRUCT(CanAffordCurrencyTutorialConditionData, (), (currencyId, amount))

// The warehouse can fill one of the open orders.
struct CanCompleteOrderTutorialConditionData : TutorialConditionData {
  bool IsConditionMet() const override;
};

// The name by which flows are authored with a condition.
template <class Data>
struct TutorialCondition {
  std::string_view id;
};

namespace TutorialConditions {

inline constexpr TutorialCondition<CanAffordCurrencyTutorialConditionData> CanAffordCurrency{"CanAffordCurrency"};
inline constexpr TutorialCondition<CanCompleteOrderTutorialConditionData> CanCompleteOrder{"CanCompleteOrder"};

}  // namespace TutorialConditions
