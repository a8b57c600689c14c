// The three ways to hold entities besides a plain reference: a checked pointer for the moment, a
// reference to keep across frames, and a list to walk while the world changes.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "ecs/runtime/entity.h"

// An entity or null; following null throws. It goes on pointing at the object after the entity is
// destroyed and its object used again, so components that store one also store the creation index.
template <class T>
class EntityPtr {
 public:
  EntityPtr() = default;
  EntityPtr(T* entity) : entity(entity) {}
  EntityPtr(T& entity) : entity(&entity) {}

  T* Get() const { return entity; }
  operator T*() const { return entity; }
  T& operator*() const { return Require(entity, "An entity"); }
  T* operator->() const { return &**this; }

 private:
  T* entity = nullptr;
};

// A kept entity. It reads null from the moment the entity is destroyed and throws when followed then.
template <class T>
class EntityRef {
 public:
  EntityRef() = default;
  EntityRef(T* target) : entity(target) {
    if (entity) entity->Retain();
  }
  EntityRef(T& target) : EntityRef(&target) {}
  EntityRef(EntityPtr<T> target) : EntityRef(target.Get()) {}
  EntityRef(const EntityRef& other) : entity(other.entity) {
    if (entity) entity->Retain();
  }
  EntityRef& operator=(EntityRef other) {
    std::swap(entity, other.entity);
    return *this;
  }
  ~EntityRef() {
    if (entity) entity->Release();
  }

  T* Get() const { return entity && entity->isEnabled() ? static_cast<T*>(entity) : nullptr; }
  operator T*() const { return Get(); }
  operator EntityPtr<T>() const { return Get(); }
  T& operator*() const { return Require(Get(), "A kept entity"); }
  T* operator->() const { return &**this; }

  // Whether this was made from that entity, even if it is destroyed by now.
  bool Is(const Entity& other) const { return entity == &other; }

 private:
  Entity* entity = nullptr;
};

// Retains its entities, and borrows its storage from a pool so that a list a step allocates nothing.
class EntityBuffer {
 public:
  EntityBuffer() = default;
  explicit EntityBuffer(std::span<Entity* const> source);
  EntityBuffer(const EntityBuffer& other) : EntityBuffer(other.entities) {}
  EntityBuffer(EntityBuffer&&) noexcept = default;
  EntityBuffer& operator=(EntityBuffer other) noexcept;
  ~EntityBuffer();

  size_t size() const { return entities.size(); }
  bool empty() const { return entities.empty(); }

 protected:
  std::vector<Entity*> entities;
};

// A copy of some entities. Those destroyed meanwhile stay in it, with no components left.
template <class T>
class EntityList : public EntityBuffer {
 public:
  struct Iterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;

    T& operator*() const { return static_cast<T&>(**position); }
    T* operator->() const { return &**this; }
    Iterator& operator++() { return ++position, *this; }
    Iterator operator++(int) { return {position++}; }
    bool operator==(const Iterator&) const = default;

    Entity* const* position = nullptr;
  };

  using EntityBuffer::EntityBuffer;

  Iterator begin() const { return {entities.data()}; }
  Iterator end() const { return {entities.data() + entities.size()}; }
  // Throws when out of range.
  T& operator[](size_t index) const { return static_cast<T&>(*entities.at(index)); }

  // For sorting, shuffling or picking.
  std::vector<EntityPtr<T>> ToVector() const { return {begin(), end()}; }

  template <class Predicate>
  void KeepIf(Predicate isKept) {
    size_t kept = 0;
    for (Entity*& entity : entities) {
      if (isKept(static_cast<T&>(*entity))) std::swap(entities[kept++], entity);
    }
    for (; entities.size() > kept; entities.pop_back()) entities.back()->Release();
  }
};
