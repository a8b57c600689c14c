// How the game reads its configuration: every configured thing is an entity of the config context
// whose unique id is its config id. Include "ecs/config.h" to look inside one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ecs/fwd.h"
#include "ecs/runtime/entity_handles.h"
#include "ecs/runtime/matcher.h"
#include "host/random.h"

namespace ConfigManager {

// An empty or unknown id is logged as an error and gives null, which throws when followed.
ConfigEntityPtr GetConfig(const std::string& id);
// For a game, meta or quest entity with a config id.
template <class T>
auto GetConfig(const T& entity) -> decltype(entity.configId(), ConfigEntityPtr()) {
  return GetConfig(entity.configId().id);
}
// In the order in which their ids first stand in the files.
ConfigEntities GetConfig(const EntityMatcher<ConfigEntity>& matcher);
// Never logs.
bool HasConfig(const std::string& id);

MetaEntityPtr GetMetaEntity(const std::string& id);
MetaEntityPtr GetMetaEntity(const GameEntity& entity);

// Gives an entity made at run time an id of its own.
template <class T>
void AddUniqueId(T& entity) {
  entity.AddUniqueId(NewGuid());
}

// Reads the text of one configuration file, {id: {component: fields}}, and gives the entities that it
// names; nothing for an empty text. An id that exists gains the components it lacks. Throws JsonError.
std::optional<ConfigEntities> LoadJsonData(std::string_view text);
std::optional<ConfigEntities> LoadJsonFile(std::string_view assetPath);

}  // namespace ConfigManager
