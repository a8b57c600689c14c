// `dynamic_cast` from a component to a component class or interface, remembered for each class of
// component. Drawing and layout ask the same questions of every object in every frame, and a cast
// that fails compares the names of the classes on its way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "host/scene/scene_object.h"

template <class T>
T* ComponentAs(SceneComponent* component) {
  static constexpr ptrdiff_t kNone = PTRDIFF_MIN;
  if (!component) return nullptr;
  // Where T lies within an object depends on its class alone.
  static thread_local std::unordered_map<const std::type_info*, ptrdiff_t> offsets;
  const auto [known, isNew] = offsets.try_emplace(&typeid(*component), kNone);
  if (isNew) {
    T* match = dynamic_cast<T*>(component);
    if (match) known->second = reinterpret_cast<char*>(match) - reinterpret_cast<char*>(component);
    return match;
  }
  if (known->second == kNone) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + known->second);
}

// The object's first component that is a T, as `SceneObject::FindComponent` finds it, for searches
// made every frame.
template <class T>
T* FindComponentAs(const SceneObject& object) {
  for (const auto& component : object.Components()) {
    if (T* match = ComponentAs<T>(component.get())) return match;
  }
  return nullptr;
}
