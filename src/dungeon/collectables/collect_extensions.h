// Drops things for the hero to pick up: ore, the charges that call booster pods, and boosters.
#pragma once

#include <string>

#include "base/vector.h"
#include "ecs/fwd.h"

namespace CollectExtensions {

inline constexpr float SPREAD_DURATION = 0.35f;
inline constexpr int MAX_COLLECTIBLE_AMOUNT = 10;

// Makes one entity, which carries a tenth of the amount, rounded up. Its config says what kind it is.
GameEntity& DropCollectable(const std::string& collectableId, float amount, Vector3 position,
                            bool collectImmediately = false);

}  // namespace CollectExtensions
