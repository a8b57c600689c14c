// Turns entities of any context into maps from component name to a copy of the component, which is
// how saves hold them, and such maps back into entities.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "base/collections.h"
#include "base/json.h"
#include "ecs/runtime/context.h"

// In ascending order of the components' indices.
using ComponentMap = OrderedMap<std::string, Value>;
using ComponentMapList = std::vector<ComponentMap>;

// The component classes to take; empty means all.
using ComponentFilter = std::vector<std::type_index>;

template <class... Components>
ComponentFilter OnlyComponents() {
  return {typeid(Components)...};
}

namespace EntitySerializationExtensions {

ComponentMap ToComponentMap(const Entity& entity, const ComponentFilter& types = {});

// In order of creation, leaving out the entities that have none of the components.
ComponentMapList ToComponentMapList(std::vector<const Entity*> entities, const ComponentFilter& types = {});
template <class T>
ComponentMapList ToComponentMapList(const EntityList<T>& entities, const ComponentFilter& types = {}) {
  std::vector<const Entity*> plain;
  for (const T& entity : entities) plain.push_back(&entity);
  return ToComponentMapList(std::move(plain), types);
}
template <class T>
ComponentMapList ToComponentMapList(const EntityGroup<T>& group, const ComponentFilter& types = {}) {
  return ToComponentMapList(group.Snapshot(), types);
}

// Names that the context does not know are skipped. A value that does not fit throws JsonError.
Entity& DeserializeEntity(ContextCore& context, const ComponentMap& map);
template <class T>
T& DeserializeEntity(EntityContext<T>& context, const ComponentMap& map) {
  return static_cast<T&>(DeserializeEntity(static_cast<ContextCore&>(context), map));
}
template <class T>
EntityList<T> DeserializeGroup(EntityContext<T>& context, const ComponentMapList& maps) {
  std::vector<Entity*> entities;
  for (const ComponentMap& map : maps) entities.push_back(&DeserializeEntity(context, map));
  return EntityList<T>(entities);
}

// Null for a JSON null, a member that reads as nothing. Anything else but an object throws JsonError.
// The fields are read as the JSON context says, leniently unless one is given.
OwnedComponent DeserializeComponent(const ContextCore& context, int index, const Json& value);
OwnedComponent DeserializeComponent(const ContextCore& context, int index, const Json& value, JsonContext& reading);
// -1 for a name that the context does not know.
int GetComponentIndex(const ContextCore& context, std::string_view name);

}  // namespace EntitySerializationExtensions

void WriteEntityReference(const Entity& entity, Json& json);

// Writes a reference to an entity as {"index": its creation number}. There is no way back.
template <class T>
struct EntityConverter {
  static constexpr bool CanRead = false;

  static bool CanConvert(const std::type_info& type) { return type == typeid(Entity) || type == typeid(T); }
  static void WriteJson(Json& writer, const Entity& entity) { WriteEntityReference(entity, writer); }
  [[noreturn]] static void ReadJson(const Json&) {
    throw JsonError("Unnecessary because CanRead is false. The type will skip the converter.");
  }
};
