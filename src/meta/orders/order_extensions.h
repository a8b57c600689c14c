// Questions about a customer order: what it asks for, what it pays, and whether the warehouse can fill it.
#pragma once

#include <string>

#include "base/collections.h"
#include "ecs/fwd.h"

struct OrderComponent;

// Amounts by ore id.
using OrderRequirements = OrderedMap<std::string, int>;

namespace OrderExtensions {

// In place of an ore id: ore of any kind, counted together. It is neither used up nor paid for.
inline constexpr char kAllMaterials[] = "all_materials";

// No amount is below 1.
OrderRequirements GetOrderRequirements(const OrderComponent& order);
double GetOrderGoldReward(const MetaEntity& order);
bool IsAllRequirementsSatisfied(const OrderRequirements& requirements);
bool CanComplete(const MetaEntity& order);

}  // namespace OrderExtensions
