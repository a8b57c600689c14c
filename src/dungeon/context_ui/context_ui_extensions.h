// A context UI is a small piece of interface, such as a health bar, that hangs over an entity and
// follows it. Each is an entity of its own. Its owner needs a unique id and a position.
#pragma once

#include <string>

#include "ecs/fwd.h"

namespace ContextUIExtensions {

// Returns the context UI's entity.
GameEntity& AddContextUI(GameEntity& owner, const std::string& pathToPrefab);
// Of several of one template, the last that was added.
void RemoveContextUI(GameEntity& owner, const std::string& pathToPrefab);
bool HasContextUI(const GameEntity& owner, const std::string& pathToPrefab);

}  // namespace ContextUIExtensions
