/*
 * Changes an entity's component slots and keeps its mask, groups and indices in step. Adding,
 * replacing, removing, setting flags and editing listeners all go through Put, which has the
 * context check the indices, announce the change and take the old instance back. A new instance is
 * taken from the context first, then filled, then put. Destroy empties the slots the same way, and
 * Recycle runs once nothing retains the entity.
 */
#include "ecs/runtime/entity.h"

#include <fmt/format.h>

#include <bit>

#include "ecs/runtime/context.h"

namespace {

// A negative index becomes a huge unsigned one, so -1 gets the placeholder too. Errors about an
// index out of range come through here.
std::string_view NameOf(const ContextInfo& info, int index) {
  return static_cast<size_t>(index) < info.componentNames.size() ? info.componentNames[index] : "an unknown component";
}

ListenerList& ListenersOf(void* component) { return static_cast<ListenerComponent*>(component)->value; }

}  // namespace

int ContextInfo::IndexOf(std::string_view componentName) const {
  const auto found = std::ranges::find(componentNames, componentName);
  return found == componentNames.end() ? -1 : static_cast<int>(found - componentNames.begin());
}

// The shift drops the bits below `from`, so the trailing zeros count the distance to the next set
// bit. With 64-bit words, `from` 70 and bit 75 set, word 1 is shifted by 6, the count is 5 and 75
// is returned. With nothing left in that word, `from` moves on by 58 to 128.
int ComponentMask::Next(int from) const {
  for (; from < kCapacity; from += kWordBits - from % kWordBits) {
    if (const uint64_t rest = words[from / kWordBits] >> (from % kWordBits)) return from + std::countr_zero(rest);
  }
  return -1;
}

std::string Entity::ToString() const {
  std::vector<std::string_view> names;
  for (int index : GetComponentIndices()) names.push_back(info->componentNames[index]);
  return fmt::format("{}{} entity {} ({})", enabled ? "" : "destroyed ", info->name, number, fmt::join(names, ", "));
}

std::vector<int> Entity::GetComponentIndices() const {
  std::vector<int> indices;
  for (int index = mask.Next(); index >= 0; index = mask.Next(index + 1)) indices.push_back(index);
  return indices;
}

void Entity::Destroy() {
  if (!enabled) throw EntityError("Cannot destroy " + ToString() + " again.", "Test isEnabled() first.");

  // Without this, a release during the announcements could recycle the object halfway, since it
  // already counts as destroyed.
  Retain();
  // From here on Put skips the index check, and no group admits the entity, even if losing a
  // component makes it match.
  enabled = false;
  for (int index = mask.Next(); index >= 0; index = mask.Next(index + 1)) Put(index, nullptr);
  context->Forget(*this);
  Release();
}

void Entity::Recycle() {
  if (context) {
    context->spareEntities.push_back(this);
  } else {
    delete this;
  }
}

void Entity::AddComponent(int index, OwnedComponent component) {
  RequireEnabled(index);
  if (static_cast<size_t>(index) >= slots.size() || !component) ThrowAbsent("add", index);

  // A flag's slot gets the context's shared instance; the one passed in stays with its
  // OwnedComponent.
  const bool isFlag = info->componentTypes[index].kind == ComponentKind::Flag;
  AddPooled(index, isFlag ? context->Take(index) : component.release());
}

void Entity::RemoveComponent(int index) {
  if (!HasComponent(index)) ThrowAbsent("remove", index);
  Put(index, nullptr);
}

void* Entity::TakePooled(int index) {
  RequireEnabled(index);
  return context->Take(index);
}

void Entity::AddPooled(int index, void* component) {
  if (slots[index]) {
    // The caller has handed the instance over, so it goes back to the pool before the throw.
    context->GiveBack(index, component);
    throw EntityError(fmt::format("Cannot add {} to {}: it has one.", NameOf(*info, index), ToString()),
                      "Test for the component first, or replace it.");
  }
  Put(index, component);
}

// Fills an empty slot as well, which Put does not announce as a replace.
void Entity::ReplacePooled(int index, void* component) { Put(index, component); }

void Entity::SetFlag(int index, bool isSet) {
  if (isSet != HasComponent(index)) Put(index, isSet ? TakePooled(index) : nullptr);
}

void Entity::Put(int index, void* component) {
  void* const previous = std::exchange(slots[index], component);
  mask.Set(index, component != nullptr);
  try {
    if (enabled) context->CheckIndices(*this, index);
  } catch (...) {
    // Nothing has been announced yet, so restoring the slot and the mask undoes the whole change.
    slots[index] = previous;
    mask.Set(index, previous != nullptr);
    context->GiveBack(index, component);
    throw;
  }
  // The old instance enters the pool only after the announcement, so nothing that runs meanwhile
  // can be handed it as a spare.
  context->Announce(*this, index, previous && component);
  context->GiveBack(index, previous);
}

void* Entity::TakeListeners(int index, const ListenerList& listeners, const std::type_info& interface) {
  // Checks all entries before taking an instance, so a refusal has nothing to give back.
  for (const ListenerEntry& entry : Require(listeners, "A list of listeners")) {
    if (entry.interface && *entry.interface == interface) continue;
    throw EntityError(fmt::format("{} cannot hold a listener of another event.", NameOf(*info, index)),
                      "Register the listeners one by one.");
  }
  void* const component = TakePooled(index);
  ListenersOf(component) = listeners;
  return component;
}

void Entity::PutListeners(int index, ListenerList listeners) {
  void* const component = TakePooled(index);
  ListenersOf(component) = std::move(listeners);
  Put(index, component);
}

void Entity::Register(int index, const ListenerEntry& entry) {
  if (!HasComponent(index)) {
    RequireEnabled(index);
    ListenerList listeners = context->TakeList();
    listeners->push_back(entry);
    return PutListeners(index, std::move(listeners));
  }
  ListenerList listeners = ListenersOf(slots[index]);
  // A new listener may live at the address of one that is gone, and must not be mistaken for it.
  std::erase_if(Require(listeners), [](const ListenerEntry& other) { return !other.owner; });
  listeners->push_back(entry);
  PutListeners(index, std::move(listeners));
}

// Drops the first entry with the listener's address. An unknown listener is no error: a list that
// still has entries is put back and announced as a replace.
void Entity::Unregister(int index, const ListenerEntry& entry, bool removeComponentWhenEmpty) {
  ListenerList listeners = ListenersOf(GetComponent(index));
  const auto found = std::ranges::find(Require(listeners), entry.listener, &ListenerEntry::listener);
  if (found != listeners->end()) listeners->erase(found);

  if (removeComponentWhenEmpty && listeners->empty()) {
    RemoveComponent(index);
  } else {
    PutListeners(index, std::move(listeners));
  }
}

void Entity::RequireEnabled(int index) const {
  if (enabled) return;
  throw EntityError(fmt::format("Cannot put {} on {}.", NameOf(*info, index), ToString()), "Test isEnabled() first.");
}

void Entity::ThrowAbsent(const char* verb, int index) const {
  throw EntityError(fmt::format("Cannot {} {} of {}: there is none.", verb, NameOf(*info, index), ToString()),
                    "Test for the component first.");
}
