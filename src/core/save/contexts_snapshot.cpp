/*
 * Writes the contents of the entity contexts as readable text. Take picks the contexts by name and
 * AddContext appends a section for each: a title, a JSON object of entities keyed by creation
 * index, and a dividing line. While a section is written, a hook replaces scene references by the
 * name of their type.
 */
#include "core/save/contexts_snapshot.h"

#include <nlohmann/json.hpp>

#include "core/save/entity_serialization.h"
#include "ecs/contexts.h"
#include "ecs/runtime/context.h"
#include "ecs/runtime/entity.h"

namespace {

// A reference to a scene object or component says what it points at, not what is inside it.
bool WriteSceneReference(const Type& type, const void* value, Json& json) {
  // False leaves the value to the usual writing.
  if (type.kind != Type::Kind::Reference) return false;
  const void* target = type.content(const_cast<void*>(value));
  // An empty reference gives the text "null", not a JSON null.
  json = Json::object({{"data", target ? TypeName(*type.info) : std::string("null")}});
  return true;
}

}  // namespace

void ContextsSnapshot::AddContext(std::string& builder, const ContextCore& context, const std::vector<int>& ignore) {
  builder += std::string(context.contextInfo().name) + " Data: \n";
  const ScopedJsonWriteHook hook(&WriteSceneReference);
  Json entities = Json::object();
  for (const Entity& listed : context.GetEntities()) {
    const Entity* entity = &listed;
    // One component from `ignore` is enough to leave an entity out; Take passes an empty list, so
    // it keeps them all.
    const bool ignored =
        std::any_of(ignore.begin(), ignore.end(), [entity](int index) { return entity->HasComponent(index); });
    if (ignored) continue;
    const ComponentMap map = EntitySerializationExtensions::ToComponentMap(*entity);
    Json& components = entities[std::to_string(entity->creationIndex())];
    // An entity without components thus shows as {} and not as null, which a new JSON value holds.
    components = Json::object();
    for (const auto& [name, value] : map) WriteJson(value, components[name]);
  }
  builder += DumpJson(entities);
  builder += "\n\n--------\n\n";
}

std::shared_ptr<SnapshotResult> ContextsSnapshot::Take() {
  const std::array<ContextCore*, 5> all = Contexts::sharedInstance().allContexts();
  std::string text;
  // The names fix the order of the sections; a context with any other name is left out.
  for (std::string_view name : {"Game", "Meta", "Input", "Quest"}) {
    for (const ContextCore* context : all) {
      if (context->contextInfo().name == name) AddContext(text, *context, {});
    }
  }
  return SnapshotResult::Ready(std::move(text));
}
