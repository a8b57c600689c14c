// An index files the entities of a group under keys read from their components, and follows every
// add, replace and remove. Game code asks through ContextsExtensions.
#pragma once

#include <fmt/format.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ecs/runtime/group.h"

// A primary index holds at most one entity under a key.
enum class IndexKind { Many, Primary };

class EntityIndexCore : public GroupObserver {
 public:
  virtual ~EntityIndexCore() = default;

  // Throws when the entity, as it is now, could not be filed. The change that led here is undone.
  virtual void CheckKeys(Entity& entity) = 0;

  const std::string name;
  GroupCore& group;

 protected:
  EntityIndexCore(std::string_view name, GroupCore& group) : name(name), group(group) {}
};

template <class Key>
class EntityIndex : public EntityIndexCore {
 public:
  using KeysOf = std::vector<Key> (*)(Entity&);

  EntityIndex(std::string_view name, IndexKind kind, GroupCore& group, KeysOf keysOf)
      : EntityIndexCore(name, group), kind(kind), keysOf(keysOf) {}

  // In order of creation, and good until the next change.
  std::span<Entity* const> Find(const Key& key) const {
    const auto found = entitiesByKey.find(key);
    return found == entitiesByKey.end() ? std::span<Entity* const>() : found->second.items();
  }

  Entity* FindOne(const Key& key) const {
    const auto found = Find(key);
    return found.empty() ? nullptr : found.front();
  }

  void CheckKeys(Entity& entity) override {
    if (kind != IndexKind::Primary) return;

    checked = nullptr;
    checkedKeys = keysOf(entity);
    for (const Key& key : checkedKeys) {
      const Entity* holder = FindOne(key);
      if (!holder || holder == &entity) continue;
      throw EntityError(fmt::format("The key {} of the index {} belongs to {}.", key, name, holder->ToString()),
                        "A primary index holds one entity for a key.");
    }
    checked = &entity;
  }

 private:
  void OnEntityAdded(Entity& entity) override {
    if (entity.poolIndex() >= filedKeys.size()) filedKeys.resize(entity.poolIndex() + 1);
    // A change is checked just before it is filed, so the keys just read are still the entity's.
    std::vector<Key> keys = std::exchange(checked, nullptr) == &entity ? std::move(checkedKeys) : keysOf(entity);
    for (const Key& key : filedKeys[entity.poolIndex()] = std::move(keys)) entitiesByKey[key].Insert(entity);
  }

  void OnEntityRemoved(Entity& entity) override {
    for (const Key& key : filedKeys[entity.poolIndex()]) {
      EntitySet& entities = entitiesByKey[key];
      entities.Erase(entity);
      if (entities.items().empty()) entitiesByKey.erase(key);
    }
  }

  const IndexKind kind;
  const KeysOf keysOf;
  std::unordered_map<Key, EntitySet> entitiesByKey;
  // The keys that CheckKeys last found free, and whose they are.
  const Entity* checked = nullptr;
  std::vector<Key> checkedKeys;
  // By pool index. Remembered, since the component they came from is gone by the time they are dropped.
  std::vector<std::vector<Key>> filedKeys;
};

extern template class EntityIndex<int>;
extern template class EntityIndex<std::string>;
