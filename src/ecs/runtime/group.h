// A group is the live set of entities that match a matcher, in order of creation. A collector
// remembers which entities have entered or left groups since it was last emptied.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "base/lifetime.h"
#include "ecs/runtime/entity_handles.h"
#include "ecs/runtime/matcher.h"

// Told in the middle of a change, so an observer takes notes and changes no entity itself.
class GroupObserver {
 public:
  virtual void OnEntityAdded(Entity&) {}
  virtual void OnEntityRemoved(Entity&) {}
  // Follows the removal and the addition that a replace raises.
  virtual void OnEntityUpdated(Entity&) {}

 protected:
  ~GroupObserver() = default;
};

// Entities by ascending creation index. Both operations tell whether they changed anything.
// Most sets of an index hold one entity under their key, and a new mine files hundreds of them at
// once, so a lone member is held in place and the list is made only for a second one.
class EntitySet {
 public:
  EntitySet() = default;
  // A lone member's span points into the set itself.
  EntitySet(const EntitySet&) = delete;
  EntitySet& operator=(const EntitySet&) = delete;

  bool Insert(Entity& entity);
  bool Erase(Entity& entity);
  std::span<Entity* const> items() const {
    if (entities.empty()) return {&single, single ? 1u : 0u};
    return entities;
  }

 private:
  // Set only while the list is empty.
  Entity* single = nullptr;
  std::vector<Entity*> entities;
};

class GroupCore : public Tracked {
 public:
  explicit GroupCore(const MatcherCore& matcher) : matcher(matcher) {}

  std::span<Entity* const> entities() const { return members.items(); }
  Entity* GetSingleEntity() const;

  void AddObserver(GroupObserver& observer);
  void RemoveObserver(GroupObserver& observer);

  // The context calls these when one of the matcher's components has come, gone or been replaced.
  void Reconsider(Entity& entity);
  void AnnounceReplace(Entity& entity);

  const MatcherCore matcher;

 private:
  EntitySet members;
  std::vector<GroupObserver*> observers;
};

// A handle on a group of its context: cheap to copy, and kept by value.
template <class T>
class EntityGroup {
 public:
  EntityGroup() = default;
  explicit EntityGroup(GroupCore& core) : group(&core) {}

  // The members as they are now; safe to walk while changing or destroying them.
  EntityList<T> Snapshot() const { return EntityList<T>(core().entities()); }
  int count() const { return static_cast<int>(core().entities().size()); }
  bool empty() const { return count() == 0; }
  bool Contains(const T& entity) const { return entity.isEnabled() && core().matcher.Matches(entity.componentMask()); }
  // Null for an empty group; throws for more than one entity.
  EntityPtr<T> GetSingleEntity() const { return static_cast<T*>(core().GetSingleEntity()); }

  GroupCore& core() const { return Require(group, "A group"); }

 private:
  Ref<GroupCore> group;
};

class CollectorCore {
 public:
  CollectorCore();
  CollectorCore(const CollectorCore&) = delete;
  ~CollectorCore();

  void Follow(GroupCore& group, GroupEvent event);
  void Activate();
  void Deactivate();
  void Clear();
  std::span<Entity* const> entities() const { return collected; }

 private:
  class Subscription;

  void Collect(Entity& entity);

  std::vector<Entity*> collected;
  std::vector<char> isCollected;  // By pool index.
  std::vector<std::unique_ptr<Subscription>> subscriptions;
};

// Holds each entity once, in order of first collection, and retains it. Made by a context's
// CreateCollector, it collects from that moment.
template <class T>
class EntityCollector {
 public:
  EntityCollector() = default;
  explicit EntityCollector(std::unique_ptr<CollectorCore> core) : collector(std::move(core)) {}

  int count() const { return static_cast<int>(core().entities().size()); }
  bool empty() const { return core().entities().empty(); }
  EntityList<T> Snapshot() const { return EntityList<T>(core().entities()); }
  // What was collected, leaving the collector empty.
  EntityList<T> Take() {
    EntityList<T> entities = Snapshot();
    Clear();
    return entities;
  }

  void Clear() { core().Clear(); }
  void Activate() { core().Activate(); }
  // Stops collecting and empties the collector.
  void Deactivate() { core().Deactivate(); }

 private:
  CollectorCore& core() const { return Require(collector, "A collector"); }

  std::unique_ptr<CollectorCore> collector;
};
