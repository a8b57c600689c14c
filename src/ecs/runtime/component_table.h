// The building blocks of the generated component tables: how a component is made and freed, and how
// its fields read and write as JSON.
#pragma once

#include <initializer_list>
#include <string_view>

#include "base/reflect.h"
#include "ecs/runtime/entity_handles.h"

namespace ComponentTable {

struct Field {
  std::string_view name;
  TypeGetter type;
  void* (*address)(void* component);
};

Type Record(const std::type_info& id, std::initializer_list<Field> fields, void (*afterRead)(void*) = nullptr);
const Type& FlagType();
const Type& ListenerType();

// {"index": creation index}, or null.
void WriteEntity(const Entity* entity, Json& json);
// {"data": the name of the type}, or null.
void WriteOpaque(const std::type_info& id, bool isPresent, Json& json);
Type WriteOnly(const std::type_info& id, void (*write)(const void* value, Json& json));

// For a field that points at a live thing, which only a diagnostic dump ever writes.
template <class T>
const Type& LiveType() {
  static const Type type = WriteOnly(typeid(T), [](const void* address, Json& json) {
    const T& value = *static_cast<const T*>(address);
    if constexpr (Reflect::kIsInstanceOf<T, EntityPtr>) {
      WriteEntity(value.Get(), json);
    } else if constexpr (requires { value.empty(); }) {
      WriteOpaque(typeid(T), !value.empty(), json);
    } else {
      WriteOpaque(typeid(T), static_cast<bool>(value), json);
    }
  });
  return type;
}

template <class Component, auto member>
void* AddressOf(void* component) {
  return &(static_cast<Component*>(component)->*member);
}

template <class Component>
void* Create() {
  return new Component();
}

template <class Component>
void Destroy(void* component) {
  delete static_cast<Component*>(component);
}

template <class Component>
constexpr ComponentType Row(std::string_view name, ComponentKind kind, TypeGetter reflect) {
  return {name, kind, typeid(Component), &Create<Component>, &Destroy<Component>, reflect};
}

// A file that leaves a shared list or map out gives an empty one, never null.
template <class Collection>
void EmptyIfAbsent(std::shared_ptr<Collection>& collection) {
  if (!collection) collection = std::make_shared<Collection>();
}

}  // namespace ComponentTable
