// A blocked entity cannot be dragged or tapped. It stays blocked until every reason is taken back.
#pragma once

#include <string>

#include "ecs/fwd.h"

namespace BlockedExtensions {

void Block(GameEntity& entity, const std::string& blocker);
void Unblock(GameEntity& entity, const std::string& blocker);

}  // namespace BlockedExtensions
