/*
 * Fills the config context from JSON and looks entities up in it by id. A file's text is parsed
 * whole, then each id finds or creates its entity and each component is read into it. Lookups log
 * a failed search and return null, while loading throws on malformed data. Whatever was added
 * before such an error stays in the context.
 */
#include "core/config/config_manager.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/save/entity_serialization.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/utils/dbg.h"
#include "host/assets.h"
#include "host/log.h"

namespace {

ConfigContext& Configs() { return Contexts::sharedInstance().config; }

template <class Context>
auto FindOrComplain(Context& context, const std::string& id, std::string_view kind) {
  // decltype only takes the handle type of the lookup and does not run it, so an empty id returns
  // a null handle without a search.
  decltype(ContextsExtensions::GetEntityWithUniqueId(context, id)) entity;
  if (id.empty()) {
    Log::Error(fmt::format("{} id cannot be null", kind));
    return entity;
  }
  entity = ContextsExtensions::GetEntityWithUniqueId(context, id);
  if (!entity) Log::Error(fmt::format("{} entry not found {}", kind, id));
  return entity;
}

ConfigEntity& FindOrCreate(const std::string& id) {
  // Reusing the entity lets several files contribute components to one id.
  if (ConfigEntityPtr existing = ContextsExtensions::GetEntityWithUniqueId(Configs(), id)) return *existing;

  ConfigEntity& entity = Configs().CreateEntity();
  entity.AddUniqueId(id);
  return entity;
}

void ReadComponent(ConfigEntity& entity, const std::string& name, const Json& fields) {
  const int index = EntitySerializationExtensions::GetComponentIndex(Configs(), name);
  // A component name unknown to the context is passed over silently, before its fields are read.
  if (index < 0) return;
  // A designer's slip, such as a bare number where a size belongs, is refused rather than read as
  // something else; a member that this version does not know is skipped.
  JsonContext reading;
  reading.isStrictKind = true;
  OwnedComponent component = EntitySerializationExtensions::DeserializeComponent(Configs(), index, fields, reading);
  if (!component) return;

  // The first component stays and the repeated one is dropped. Since its fields are read before
  // this test, a malformed repeat still throws.
  if (entity.HasComponent(index)) {
    Log::Error(fmt::format("{} component is already added to {} data!", name, entity.uniqueId().id));
    return;
  }
  entity.AddComponent(index, std::move(component));
}

ConfigEntity& ReadThing(const std::string& id, const Json& components) {
  if (!components.is_object()) throw JsonError(fmt::format("\"{}\" is not an object of components", id));

  ConfigEntity& entity = FindOrCreate(id);
  for (const auto& member : components.items()) {
    try {
      ReadComponent(entity, member.key(), member.value());
    } catch (const std::exception& error) {
      // Adds the component and the id to the message, as the inner error knows neither.
      throw JsonError(fmt::format("{} of \"{}\": {}", member.key(), id, error.what()));
    }
  }
  return entity;
}

}  // namespace

ConfigEntityPtr ConfigManager::GetConfig(const std::string& id) { return FindOrComplain(Configs(), id, "Config"); }

ConfigEntities ConfigManager::GetConfig(const EntityMatcher<ConfigEntity>& matcher) {
  return Configs().GetEntities(matcher);
}

bool ConfigManager::HasConfig(const std::string& id) {
  // The empty id is ruled out before the lookup, so it simply counts as absent.
  return !id.empty() && ContextsExtensions::GetEntityWithUniqueId(Configs(), id);
}

MetaEntityPtr ConfigManager::GetMetaEntity(const std::string& id) {
  return FindOrComplain(Contexts::sharedInstance().meta, id, "Meta");
}

MetaEntityPtr ConfigManager::GetMetaEntity(const GameEntity& entity) { return GetMetaEntity(entity.configId().id); }

std::optional<ConfigEntities> ConfigManager::LoadJsonData(std::string_view text) {
  // An empty text gives no list at all, whereas "{}" gives an empty one.
  if (text.empty()) return std::nullopt;
  Dbg::Log(text);

  // Repeated keys are kept so that a component written twice reaches ReadComponent and is logged
  // there, and an id written twice adds to the same entity.
  const Json things = ParseJson(text, RepeatedKeys::KeepAll);
  if (!things.is_object()) throw JsonError("The text is not an object of config ids");

  std::vector<Entity*> entities;
  for (const auto& thing : things.items()) entities.push_back(&ReadThing(thing.key(), thing.value()));
  return ConfigEntities(entities);
}

std::optional<ConfigEntities> ConfigManager::LoadJsonFile(std::string_view assetPath) {
  const std::optional<std::string> text = Assets::LoadText(assetPath);
  // A missing file stops the load, unlike an empty one, which gives nothing.
  if (!text) throw std::runtime_error(fmt::format("There is no configuration file {}", assetPath));
  return LoadJsonData(*text);
}
