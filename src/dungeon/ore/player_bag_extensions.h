// Counts ore in a bag: the warehouse on the meta context, or the bag of the run on the game context.
// Adding and spending always announce the bag, even when nothing could be spent.
#pragma once

#include <string>

#include "ecs/fwd.h"

namespace PlayerBagExtensions {

void AddToBag(MetaContext& context, const std::string& id, int amount);
void AddToBag(GameContext& context, const std::string& id, int amount);

// Takes all of the amount or none of it.
void SpendFromBag(MetaContext& context, const std::string& id, int amount);
void SpendFromBag(GameContext& context, const std::string& id, int amount);

// False for an ore that the bag has never held, whatever the amount.
bool HasOre(MetaContext& context, const std::string& id, int amount);
bool HasOre(GameContext& context, const std::string& id, int amount);

// The ore of every kind that the run has collected.
int TotalOre(GameContext& context);

}  // namespace PlayerBagExtensions
