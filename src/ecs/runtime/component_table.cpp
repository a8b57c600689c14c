/*
 * Builds the descriptions by which components are turned into JSON and back. Record describes a
 * component field by field, while WriteOnly pairs a writer with a reader that leaves the value
 * alone. The flag and listener descriptions are made on the first call and shared from then on.
 */
#include "ecs/runtime/component_table.h"

#include <nlohmann/json.hpp>

namespace ComponentTable {

Type Record(const std::type_info& id, std::initializer_list<Field> fields, void (*afterRead)(void*)) {
  Type type{.kind = Type::Kind::Record, .info = &id, .name = TypeName(id), .afterRead = afterRead};
  for (const Field& field : fields) Reflect::AddField(type, field.name, field.type, field.address);
  return type;
}

// No fields are listed: a flag says everything by being present.
const Type& FlagType() {
  struct Flag {};
  static const Type type = Record(typeid(Flag), {});
  return type;
}

const Type& ListenerType() {
  static const Type type = WriteOnly(typeid(ListenerComponent), [](const void* component, Json& json) {
    Json listeners = Json::array();
    if (const ListenerList& entries = static_cast<const ListenerComponent*>(component)->value) {
      for (const ListenerEntry& entry : *entries) {
        // Entries without an owner are left out, and a null list is written as an empty array.
        if (entry.owner) WriteOpaque(typeid(*entry.owner), true, listeners.emplace_back());
      }
    }
    json = {{"value", std::move(listeners)}};
  });
  return type;
}

void WriteEntity(const Entity* entity, Json& json) {
  json = entity ? Json{{"index", entity->creationIndex()}} : Json();
}

void WriteOpaque(const std::type_info& id, bool isPresent, Json& json) {
  json = isPresent ? Json{{"data", TypeName(id)}} : Json();
}

Type WriteOnly(const std::type_info& id, void (*write)(const void* value, Json& json)) {
  // What a file says about a live thing means nothing in another run, so reading passes it by.
  const auto skip = [](void*, const Json&, JsonContext&) {};
  return {.info = &id, .name = TypeName(id), .readJson = skip, .writeJson = write};
}

}  // namespace ComponentTable
