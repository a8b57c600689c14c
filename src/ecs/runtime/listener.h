// The registration of a listener on an entity. It remembers whether the listening object still
// exists, so one that is gone is skipped and never called.
#pragma once

#include <concepts>
#include <typeinfo>

#include "base/collections.h"
#include "base/lifetime.h"

struct ListenerEntry {
  void* listener = nullptr;  // Points at the listener interface that `interface` names.
  const std::type_info* interface = nullptr;
  Ref<Tracked> owner;
};

// What `entity.AddHealthListener(this)` takes: an object that implements the interface and is Tracked.
template <class Interface>
struct EntityListener : ListenerEntry {
  template <std::derived_from<Interface> T>
  EntityListener(T* object) : EntityListener(Require(object, "A listener")) {}

  template <std::derived_from<Interface> T>
  EntityListener(T& object) : ListenerEntry{static_cast<Interface*>(&object), &typeid(Interface), &object} {
    static_assert(std::derived_from<T, Tracked>, "A listener must derive from Tracked");
  }
};

using ListenerList = SharedList<ListenerEntry>;

// The base of every listener component: the listeners of one event, in order of registration.
struct ListenerComponent {
  ListenerList value;
};
