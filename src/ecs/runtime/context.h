// A context creates, pools and destroys the entities of one kind, and keeps their groups and
// indices up to date. GameContext and its siblings add the accessors of the unique components.
#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ecs/runtime/group.h"
#include "ecs/runtime/listener.h"

class EntityIndexCore;

class ContextCore {
 public:
  ContextCore(const ContextCore&) = delete;
  ContextCore& operator=(const ContextCore&) = delete;

  const ContextInfo& contextInfo() const { return info; }
  int count() const { return static_cast<int>(alive.items().size()); }

  // For code that serves every context alike; EntityContext hides these with typed ones.
  Entity& CreateEntity();
  EntityList<Entity> GetEntities() const { return EntityList<Entity>(entities()); }
  // Equal matchers give the same group.
  GroupCore& GroupOf(const MatcherCore& matcher);

  void DestroyAllEntities();
  // Destroys every entity and counts creations from 0 again.
  void Reset();

  // Keeps at least so many instances of the component spare, made by PrepareSpare in time that frames
  // leave over, so that a burst of new entities finds them made. For a listener component, as many
  // empty lists of listeners too. A flag needs none: its entities share one instance.
  void KeepSpare(int index, int count);
  // Keeps at least so many entities spare for the same bursts, each with room for every component.
  void KeepSpareEntities(int count);
  // Makes what KeepSpare and KeepSpareEntities ask for until the deadline. Returns whether all of it is
  // there.
  bool PrepareSpare(std::chrono::steady_clock::time_point deadline);
  // How many instances of the component wait in its pool.
  int spareCount(int index) const { return static_cast<int>(components[index].pool.size()); }
  int spareEntityCount() const { return static_cast<int>(spareEntities.size()); }

  // Files the entities that match already. Throws for a name that is taken, or unknown.
  void AddEntityIndex(std::unique_ptr<EntityIndexCore> index);
  EntityIndexCore& GetEntityIndex(std::string_view name) const;

 protected:
  ContextCore(const ContextInfo& info, Entity* (*makeEntity)());
  ~ContextCore();

  std::span<Entity* const> entities() const { return alive.items(); }
  // Throws the error of a second `SetX` when a unique component has a holder.
  void RequireNoHolder(const MatcherCore& matcher, std::string_view accessor);

 private:
  friend class Entity;

  struct PerComponent {
    std::vector<void*> pool;
    void* sharedFlag = nullptr;
    std::vector<GroupCore*> groups;
    std::vector<EntityIndexCore*> indices;
    size_t keptSpare = 0;
  };

  void* Take(int index) {
    PerComponent& component = components[index];
    if (component.pool.empty())
      return component.sharedFlag ? component.sharedFlag : info.componentTypes[index].create();
    void* const instance = component.pool.back();
    component.pool.pop_back();
    return instance;
  }
  void GiveBack(int index, void* instance) {
    if (instance && !components[index].sharedFlag) components[index].pool.push_back(instance);
  }
  // An empty list that nothing else holds.
  ListenerList TakeList() {
    if (spareLists.empty()) return MakeList<ListenerEntry>();
    ListenerList list = std::move(spareLists.back());
    spareLists.pop_back();
    return list;
  }
  void CheckIndices(Entity& entity, int index);
  void Announce(Entity& entity, int index, bool isReplace);
  void Forget(Entity& entity) { alive.Erase(entity); }
  // An entity that has never been used, owned by the context.
  Entity& NewEntity();

  const ContextInfo& info;
  Entity* (*const makeEntity)();
  int nextCreationIndex = 0;
  std::vector<Entity*> ownedEntities;
  std::vector<Entity*> spareEntities;
  size_t keptSpareEntities = 0;
  EntitySet alive;
  std::vector<PerComponent> components;
  std::vector<ListenerList> spareLists;
  size_t keptSpareLists = 0;
  std::vector<std::unique_ptr<GroupCore>> groups;
  std::vector<std::unique_ptr<EntityIndexCore>> indices;
};

template <class T>
class EntityContext : public ContextCore {
 public:
  T& CreateEntity() { return static_cast<T&>(ContextCore::CreateEntity()); }

  // Both list in order of creation.
  EntityList<T> GetEntities() const { return EntityList<T>(entities()); }
  EntityList<T> GetEntities(const EntityMatcher<T>& matcher) { return EntityList<T>(GroupOf(matcher).entities()); }

  EntityGroup<T> GetGroup(const EntityMatcher<T>& matcher) { return EntityGroup<T>(GroupOf(matcher)); }

  // A trigger is `matcher.Added()`, `.Removed()` or `.AddedOrRemoved()`; a bare matcher means Added.
  template <class... Triggers>
  EntityCollector<T> CreateCollector(const Triggers&... triggers) {
    auto collector = std::make_unique<CollectorCore>();
    const EntityTrigger<T> all[] = {triggers...};
    for (const TriggerCore& trigger : all) {
      collector->Follow(GroupOf(trigger.matcher), trigger.event);
    }
    return EntityCollector<T>(std::move(collector));
  }

 protected:
  explicit EntityContext(const ContextInfo& info) : ContextCore(info, []() -> Entity* { return new T; }) {}

  EntityPtr<T> HolderOf(const MatcherCore& matcher) { return static_cast<T*>(GroupOf(matcher).GetSingleEntity()); }
};
