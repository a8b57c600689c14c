/*
 * Both directions go through the component type's reflect() description and the context's tables,
 * so the same code serves every context. On the way out, an entity's components are picked by
 * class and copied as JSON under their names; on the way in, each name is looked up to find the
 * component's index, and the fields are read into a new component. An index is only good for the
 * context it came from, which is why maps hold names.
 */
#include "core/save/entity_serialization.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace EntitySerializationExtensions {

ComponentMap ToComponentMap(const Entity& entity, const ComponentFilter& types) {
  ComponentMap map;
  for (const int index : entity.GetComponentIndices()) {
    const ComponentType& type = entity.contextInfo().componentTypes[index];
    if (!types.empty() && !Contains(types, std::type_index(type.id))) continue;

    // As JSON, the copy shares none of the component's lists and maps.
    auto fields = std::make_shared<Json>();
    WriteJson(type.reflect(), entity.GetComponent(index), *fields);
    map.emplace(entity.contextInfo().componentNames[index], Value(TypeOf<Json>(), std::move(fields)));
  }
  return map;
}

ComponentMapList ToComponentMapList(std::vector<const Entity*> entities, const ComponentFilter& types) {
  // The vector was taken by value, so sorting it leaves the caller's order alone.
  std::ranges::stable_sort(entities, {}, &Entity::creationIndex);

  ComponentMapList maps;
  maps.reserve(entities.size());
  for (const Entity* entity : entities) {
    ComponentMap map = ToComponentMap(*entity, types);
    // The list can be shorter than the entities: one whose components all fail the filter gives an
    // empty map and no entry.
    if (!map.empty()) maps.push_back(std::move(map));
  }
  return maps;
}

Entity& DeserializeEntity(ContextCore& context, const ComponentMap& map) {
  Entity& entity = context.CreateEntity();
  for (const auto& [name, value] : map) {
    const int index = GetComponentIndex(context, name);
    if (index < 0) continue;

    // A value may hold any type, such as the Json that ToComponentMap stores, so it is first
    // brought to plain JSON, the one form that DeserializeComponent reads.
    Json fields;
    WriteJson(value, fields);
    if (OwnedComponent component = DeserializeComponent(context, index, fields)) {
      entity.AddComponent(index, std::move(component));
    }
  }
  return entity;
}

OwnedComponent DeserializeComponent(const ContextCore& context, int index, const Json& value) {
  JsonContext reading;
  return DeserializeComponent(context, index, value, reading);
}

OwnedComponent DeserializeComponent(const ContextCore& context, int index, const Json& value, JsonContext& reading) {
  const ComponentType& type = context.contextInfo().componentTypes[index];
  // A member that reads as nothing adds no component; the text "null" is a value like any other.
  if (value.is_null()) return {nullptr, type.destroy};
  if (!value.is_object()) throw JsonError(std::string(type.name) + " is not an object of fields");

  // Owned before it is filled, so that a field that does not fit and throws from ReadJson does not
  // leak the component.
  OwnedComponent component = type.New();
  ReadJson(value, type.reflect(), component.get(), reading);
  return component;
}

int GetComponentIndex(const ContextCore& context, std::string_view name) { return context.contextInfo().IndexOf(name); }

}  // namespace EntitySerializationExtensions

void WriteEntityReference(const Entity& entity, Json& json) {
  json = Json::object({{"index", entity.creationIndex()}});
}
