/*
 * Runs both bags through the same templates, which work on whichever context is passed in. Adding
 * and spending change the bag's map in place and then hand it back through ReplaceBag; on the game
 * context that is what wakes ObjectiveTrackerSystem.
 */
#include "dungeon/ore/player_bag_extensions.h"

#include "base/math.h"
#include "ecs/game.h"
#include "ecs/meta.h"

namespace {

bool Holds(auto& context, const std::string& id, int amount) {
  const int* count = FindValue(Require(context.bag().ores), id);
  return count && *count >= amount;
}

void Add(auto& context, const std::string& id, int amount) {
  const auto ores = context.bag().ores;
  int& count = Require(ores)[id];
  // An ore new to the bag starts at 0, and a sum too large for an int stops at the limit instead
  // of wrapping.
  count = SaturatingAdd(count, amount);
  context.ReplaceBag(ores);
}

void Spend(auto& context, const std::string& id, int amount) {
  const auto ores = context.bag().ores;
  // Holds is false for an unknown id, so the lookup never meets one. Spending 7 out of 5 leaves 5.
  if (Holds(context, id, amount)) ores->at(id) -= amount;
  context.ReplaceBag(ores);
}

}  // namespace

namespace PlayerBagExtensions {

void AddToBag(MetaContext& context, const std::string& id, int amount) { Add(context, id, amount); }
void AddToBag(GameContext& context, const std::string& id, int amount) { Add(context, id, amount); }

void SpendFromBag(MetaContext& context, const std::string& id, int amount) { Spend(context, id, amount); }
void SpendFromBag(GameContext& context, const std::string& id, int amount) { Spend(context, id, amount); }

bool HasOre(MetaContext& context, const std::string& id, int amount) { return Holds(context, id, amount); }
bool HasOre(GameContext& context, const std::string& id, int amount) { return Holds(context, id, amount); }

int TotalOre(GameContext& context) {
  int total = 0;
  for (const auto& [id, count] : Require(context.bag().ores)) total += count;
  return total;
}

}  // namespace PlayerBagExtensions
