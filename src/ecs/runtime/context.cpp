/*
 * Owns the entities, component pools, groups and indices of one context and keeps them in step.
 * Every component keeps a list of the groups and entity indices that watch it, so a change visits
 * only those. CreateEntity draws on the spare entities first, and PrepareSpare stocks these and
 * the pools ahead of need, within a deadline.
 */
#include "ecs/runtime/context.h"

#include <fmt/format.h>

#include <algorithm>

#include "ecs/runtime/entity_index.h"

ContextCore::ContextCore(const ContextInfo& info, Entity* (*makeEntity)())
    : info(info), makeEntity(makeEntity), components(info.componentTypes.size()) {
  // This comes before any flag is created, because a constructor that throws runs no destructor to
  // free them.
  if (info.componentNames.size() != components.size() || components.size() > ComponentMask::kCapacity) {
    throw EntityError(fmt::format("The component tables of {} do not fit.", info.name),
                      "A context needs one name for each type, and no more types than a ComponentMask holds.");
  }
  for (size_t index = 0; index < components.size(); ++index) {
    const ComponentType& type = info.componentTypes[index];
    // One instance stands for the flag on every entity, which is why KeepSpare ignores flags.
    if (type.kind == ComponentKind::Flag) components[index].sharedFlag = type.create();
  }
}

ContextCore::~ContextCore() {
  // Components may retain entities, so every entity is held until the last component has gone.
  for (Entity* entity : ownedEntities) {
    entity->Retain();
    for (int index : entity->GetComponentIndices()) GiveBack(index, std::exchange(entity->slots[index], nullptr));
    entity->mask = {};
    entity->enabled = false;
    // An entity that someone else still retains outlives the context, disabled and without
    // components.
    entity->context = nullptr;
  }
  for (size_t index = 0; index < components.size(); ++index) {
    const auto destroy = info.componentTypes[index].destroy;
    for (void* instance : components[index].pool) destroy(instance);
    // Null for a component that is not a flag, and deleting null does nothing.
    destroy(components[index].sharedFlag);
  }
  for (Entity* entity : ownedEntities) entity->Release();
}

// The entity is owned but not alive yet: CreateEntity gives it a number and enters it in `alive`,
// while PrepareSpare puts it among the spares.
Entity& ContextCore::NewEntity() {
  Entity* const entity = ownedEntities.emplace_back(makeEntity());
  entity->context = this;
  entity->info = &info;
  entity->place = ownedEntities.size() - 1;
  entity->slots.resize(components.size());
  return *entity;
}

Entity& ContextCore::CreateEntity() {
  Entity* entity = nullptr;
  if (spareEntities.empty()) {
    entity = &NewEntity();
  } else {
    entity = spareEntities.back();
    spareEntities.pop_back();
  }
  // A reused entity gets a new number too, so numbers follow the order of creation.
  entity->number = nextCreationIndex++;
  entity->enabled = true;
  alive.Insert(*entity);
  return *entity;
}

GroupCore& ContextCore::GroupOf(const MatcherCore& matcher) {
  // A group is listed under every component it watches, so searching the list of one of them is
  // enough. If both masks are empty, `first` is -1, which the cast turns into a huge number; the
  // search is skipped and the check below throws.
  const int first = (matcher.allOf.IsEmpty() ? matcher.anyOf : matcher.allOf).Next();
  if (static_cast<size_t>(first) < components.size()) {
    for (GroupCore* group : components[first].groups) {
      if (group->matcher == matcher) return *group;
    }
  }

  const ComponentMask watched = matcher.Indices();
  if (first < 0 || watched.Next(static_cast<int>(components.size())) >= 0) {
    throw EntityError(fmt::format("{} has no group for \"{}\".", info.name, matcher.ToString()),
                      "A matcher must ask for at least one component, and only for those of its context.");
  }
  GroupCore& group = *groups.emplace_back(std::make_unique<GroupCore>(matcher));
  for (int index = watched.Next(); index >= 0; index = watched.Next(index + 1)) {
    components[index].groups.push_back(&group);
  }
  // Entities made before the group have to be entered by hand; later changes arrive through
  // Announce.
  for (Entity* entity : entities()) group.Reconsider(*entity);
  return group;
}

void ContextCore::DestroyAllEntities() {
  for (Entity& entity : GetEntities()) entity.Destroy();
}

void ContextCore::Reset() {
  DestroyAllEntities();
  nextCreationIndex = 0;
}

void ContextCore::KeepSpare(int index, int count) {
  // A negative index becomes a huge one here, so `at` throws for it.
  PerComponent& component = components.at(static_cast<size_t>(index));
  if (component.sharedFlag) return;
  const size_t kept = static_cast<size_t>(std::max(count, 0));
  // The total moves by the difference. Going from 5 to 2 wraps around in unsigned arithmetic, but
  // adding it wraps back: 5 + (2 - 5) = 2.
  if (info.componentTypes[index].kind == ComponentKind::Listener) keptSpareLists += kept - component.keptSpare;
  component.keptSpare = kept;
}

void ContextCore::KeepSpareEntities(int count) { keptSpareEntities = static_cast<size_t>(std::max(count, 0)); }

// Returns false when time runs out. What was made stays, so the next call carries on from there.
bool ContextCore::PrepareSpare(std::chrono::steady_clock::time_point deadline) {
  // A clock read costs more than a component, so look at it every so many.
  constexpr int kMadeBetweenLooks = 32;
  int made = 0;
  // The clock is read before items 0, 32, 64 and so on, so a call that starts after the deadline
  // makes nothing.
  const auto inTime = [&] { return made++ % kMadeBetweenLooks != 0 || std::chrono::steady_clock::now() < deadline; };
  for (size_t index = 0; index < components.size(); ++index) {
    PerComponent& component = components[index];
    while (component.pool.size() < component.keptSpare) {
      if (!inTime()) return false;
      component.pool.push_back(info.componentTypes[index].create());
    }
  }
  while (spareEntities.size() < keptSpareEntities) {
    if (!inTime()) return false;
    spareEntities.push_back(&NewEntity());
  }
  while (spareLists.size() < keptSpareLists) {
    if (!inTime()) return false;
    ListenerList list = MakeList<ListenerEntry>();
    // Room for a lone listener, so that adding the first one allocates nothing.
    list->reserve(1);
    spareLists.push_back(std::move(list));
  }
  return true;
}

void ContextCore::AddEntityIndex(std::unique_ptr<EntityIndexCore> added) {
  if (std::ranges::any_of(indices, [&](const auto& other) { return other->name == added->name; })) {
    throw EntityError(fmt::format("{} has an index {} already.", info.name, added->name), "Give it another name.");
  }
  // Present entities are checked and entered before the index is registered anywhere, so a throw
  // from CheckKeys leaves the context as it was.
  for (Entity* entity : added->group.entities()) {
    added->CheckKeys(*entity);
    added->OnEntityAdded(*entity);
  }

  // The reference stays good when `indices` grows, since the vector moves only the pointers.
  EntityIndexCore& entityIndex = *indices.emplace_back(std::move(added));
  entityIndex.group.AddObserver(entityIndex);
  const ComponentMask watched = entityIndex.group.matcher.Indices();
  for (int index = watched.Next(); index >= 0; index = watched.Next(index + 1)) {
    components[index].indices.push_back(&entityIndex);
  }
}

EntityIndexCore& ContextCore::GetEntityIndex(std::string_view name) const {
  for (const auto& index : indices) {
    if (index->name == name) return *index;
  }
  throw EntityError(fmt::format("{} has no index {}.", info.name, name), "Indices are added when Contexts is made.");
}

void ContextCore::RequireNoHolder(const MatcherCore& matcher, std::string_view accessor) {
  if (!GroupOf(matcher).GetSingleEntity()) return;

  const std::string_view name = info.componentNames[matcher.allOf.Next()];
  throw EntityError(
      fmt::format("Could not set {0}!\n{1} already has an entity with {0}Component!", name, info.name),
      fmt::format("You should check if the context already has a {} before setting it or use context.Replace{}().",
                  accessor, name));
}

void ContextCore::CheckIndices(Entity& entity, int index) {
  for (EntityIndexCore* entityIndex : components[index].indices) {
    // An index holds only entities that its group's matcher accepts, so the keys of others do not
    // matter to it.
    if (entityIndex->group.matcher.Matches(entity.componentMask())) entityIndex->CheckKeys(entity);
  }
}

void ContextCore::Announce(Entity& entity, int index, bool isReplace) {
  for (GroupCore* group : components[index].groups) {
    if (isReplace) {
      // A replacement leaves the set of components as it was, so membership cannot change and the
      // group is merely told.
      group->AnnounceReplace(entity);
    } else {
      group->Reconsider(entity);
    }
  }
}
