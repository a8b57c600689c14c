/*
 * Keeps the members of groups sorted by creation index and passes their changes on to observers,
 * such as indices and collectors. Reconsider tells observers only when the member set really
 * changed; AnnounceReplace leaves the set alone and raises a removal, an addition and an update. A
 * collector listens through one Subscription for each Follow and notes an entity once until Clear.
 * Lists and collectors retain what they hold, so a destroyed entity's object is not reused under
 * them.
 */
#include "ecs/runtime/group.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace {

// Never freed, so that a list which ends during static destruction still finds it.
std::vector<std::vector<Entity*>>& SpareStorage() {
  static auto* const spare = new std::vector<std::vector<Entity*>>;
  return *spare;
}

}  // namespace

EntityBuffer::EntityBuffer(std::span<Entity* const> source) {
  if (source.empty()) return;

  if (auto& spare = SpareStorage(); !spare.empty()) {
    entities = std::move(spare.back());
    spare.pop_back();
  }
  entities.assign(source.begin(), source.end());
  for (Entity* entity : entities) entity->Retain();
}

EntityBuffer& EntityBuffer::operator=(EntityBuffer other) noexcept {
  entities.swap(other.entities);
  return *this;
}

EntityBuffer::~EntityBuffer() {
  for (Entity* entity : entities) entity->Release();
  // The vector goes back with its old pointers still in it; the next borrower's assign overwrites
  // them and keeps the capacity.
  if (entities.capacity() > 0) SpareStorage().push_back(std::move(entities));
}

// The binary search needs creation indices that stay fixed while an entity is in the set.
// Inserting 5 fills `single`; inserting 3 then moves 5 into the list and places 3 before it.
// Erasing down to one member keeps the list, and only an empty list makes way for `single` again.
bool EntitySet::Insert(Entity& entity) {
  if (entities.empty()) {
    if (!single) {
      single = &entity;
      return true;
    }
    if (single == &entity) return false;
    entities.push_back(std::exchange(single, nullptr));
  }
  // Entities mostly join in the order they were made.
  if (entities.back()->creationIndex() < entity.creationIndex()) {
    entities.push_back(&entity);
    return true;
  }
  const auto place = std::ranges::lower_bound(entities, entity.creationIndex(), {}, &Entity::creationIndex);
  if (place != entities.end() && *place == &entity) return false;
  entities.insert(place, &entity);
  return true;
}

bool EntitySet::Erase(Entity& entity) {
  if (entities.empty()) {
    if (single != &entity) return false;
    single = nullptr;
    return true;
  }
  if (entities.back() == &entity) {
    entities.pop_back();
    return true;
  }
  const auto place = std::ranges::lower_bound(entities, entity.creationIndex(), {}, &Entity::creationIndex);
  if (place == entities.end() || *place != &entity) return false;
  entities.erase(place);
  return true;
}

Entity* GroupCore::GetSingleEntity() const {
  if (entities().size() > 1) {
    throw EntityError(
        fmt::format("{} entities match {}, where one was expected.", entities().size(), matcher.ToString()),
        "Take the component from its holder before giving it to another entity.");
  }
  return entities().empty() ? nullptr : entities().front();
}

void GroupCore::AddObserver(GroupObserver& observer) {
  if (!Contains(observers, &observer)) observers.push_back(&observer);
}

void GroupCore::RemoveObserver(GroupObserver& observer) { std::erase(observers, &observer); }

void GroupCore::Reconsider(Entity& entity) {
  if (!matcher.Matches(entity.componentMask())) {
    if (!members.Erase(entity)) return;
    for (GroupObserver* observer : observers) observer->OnEntityRemoved(entity);
  } else if (entity.isEnabled() && members.Insert(entity)) {
    for (GroupObserver* observer : observers) observer->OnEntityAdded(entity);
  }
}

void GroupCore::AnnounceReplace(Entity& entity) {
  if (observers.empty() || !matcher.Matches(entity.componentMask())) return;

  // The removal comes first so that an index drops the old keys before it files the new ones.
  for (GroupObserver* observer : observers) {
    observer->OnEntityRemoved(entity);
    observer->OnEntityAdded(entity);
    observer->OnEntityUpdated(entity);
  }
}

class CollectorCore::Subscription final : public GroupObserver {
 public:
  Subscription(CollectorCore& collector, GroupCore& group, GroupEvent event)
      : group(&group), collector(collector), event(event) {}

  void OnEntityAdded(Entity& entity) override {
    if (event != GroupEvent::Removed) collector.Collect(entity);
  }
  void OnEntityRemoved(Entity& entity) override {
    if (event != GroupEvent::Added) collector.Collect(entity);
  }

  // Reads null once the group is gone, which a collector may outlive.
  const Ref<GroupCore> group;

 private:
  CollectorCore& collector;
  const GroupEvent event;
};

CollectorCore::CollectorCore() = default;

CollectorCore::~CollectorCore() { Deactivate(); }

void CollectorCore::Follow(GroupCore& group, GroupEvent event) {
  group.AddObserver(*subscriptions.emplace_back(std::make_unique<Subscription>(*this, group, event)));
}

void CollectorCore::Activate() {
  for (const auto& subscription : subscriptions) subscription->group->AddObserver(*subscription);
}

// Groups hold plain pointers to the subscriptions, so the destructor has to detach them before
// they are freed.
void CollectorCore::Deactivate() {
  for (const auto& subscription : subscriptions) {
    if (subscription->group) subscription->group->RemoveObserver(*subscription);
  }
  Clear();
}

void CollectorCore::Clear() {
  for (Entity* entity : collected) {
    // Must precede Release, which may delete the entity.
    isCollected[entity->poolIndex()] = false;
    entity->Release();
  }
  collected.clear();
}

void CollectorCore::Collect(Entity& entity) {
  const size_t place = entity.poolIndex();
  // Leaves room to grow: place 10 gives 21 flags, and place 0 gives one.
  if (place >= isCollected.size()) isCollected.resize(2 * place + 1);
  if (std::exchange(isCollected[place], true)) return;

  entity.Retain();
  collected.push_back(&entity);
}
