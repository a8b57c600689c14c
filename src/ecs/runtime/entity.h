// An entity is a row of component slots. Game code uses the typed accessors that the generator adds
// in GameEntity and its siblings; the operations by index here serve those, loading and saving.
#pragma once

#include <string>
#include <vector>

#include "ecs/runtime/component_type.h"
#include "ecs/runtime/listener.h"

class ContextCore;

class Entity {
 public:
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity() = default;

  // Counts up from 0 in its context. A destroyed entity keeps it until the object is used again.
  int creationIndex() const { return number; }
  // False once Destroy() has run. The Destroyed flag is something else: a request to the cleanup.
  bool isEnabled() const { return enabled; }
  const ContextInfo& contextInfo() const { return *info; }
  std::string ToString() const;

  // Removes every component in ascending order and leaves the context.
  void Destroy();

  bool HasComponent(int index) const { return static_cast<size_t>(index) < slots.size() && slots[index]; }
  const ComponentMask& componentMask() const { return mask; }
  std::vector<int> GetComponentIndices() const;
  // Points at an object of the class `contextInfo().componentTypes[index]`.
  void* GetComponent(int index) const {
    if (!HasComponent(index)) ThrowAbsent("get", index);
    return slots[index];
  }
  // The component must come from the `New()` of the index's type.
  void AddComponent(int index, OwnedComponent component);
  void RemoveComponent(int index);

  // While anything retains a destroyed entity, its object is not handed out as a new one.
  void Retain() { ++retainCount; }
  void Release() {
    if (--retainCount == 0 && !enabled) Recycle();
  }

  // Dense and fixed for the object's life: groups' observers keep their notes in arrays by it.
  size_t poolIndex() const { return place; }

 protected:
  Entity() = default;

  // A spare instance to fill and pass to AddPooled or ReplacePooled.
  void* TakePooled(int index);
  void AddPooled(int index, void* component);
  void ReplacePooled(int index, void* component);
  void SetFlag(int index, bool isSet);

  void* TakeListeners(int index, const ListenerList& listeners, const std::type_info& interface);
  void Register(int index, const ListenerEntry& entry);
  void Unregister(int index, const ListenerEntry& entry, bool removeComponentWhenEmpty);

 private:
  friend class ContextCore;

  void Put(int index, void* component);
  void PutListeners(int index, ListenerList listeners);
  void Recycle();
  void RequireEnabled(int index) const;
  [[noreturn]] void ThrowAbsent(const char* verb, int index) const;

  ContextCore* context = nullptr;  // Null for an entity that is retained past the end of its context.
  const ContextInfo* info = nullptr;
  std::vector<void*> slots;
  ComponentMask mask;
  size_t place = 0;
  int number = 0;
  int retainCount = 0;
  bool enabled = false;
};
