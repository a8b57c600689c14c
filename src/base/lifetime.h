// Safe references. An object that derives from Tracked can be watched: a Ref to it reads null once
// it is gone, and throws when followed then. Main thread only.
#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <utility>

class Tracked;

// Tells whether one object still exists. A Lifetime of nothing in particular never ends.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime& other) : token(other.token) {
    if (token) ++token->holders;
  }
  Lifetime(Lifetime&& other) noexcept : token(std::exchange(other.token, nullptr)) {}
  Lifetime& operator=(Lifetime other) noexcept {
    std::swap(token, other.token);
    return *this;
  }
  ~Lifetime() {
    if (token && --token->holders == 0) Free(token);
  }

  // Also finds the Tracked base behind an interface pointer.
  template <class T>
  static Lifetime Of(const T* object) {
    if constexpr (std::is_convertible_v<const T*, const Tracked*>) {
      static_assert(sizeof(T) > 0);
      return OfTracked(object);
    } else if constexpr (std::is_polymorphic_v<T>) {
      return OfTracked(dynamic_cast<const Tracked*>(object));
    } else {
      return {};
    }
  }

  bool IsAlive() const { return !token || token->alive; }

 private:
  friend class Tracked;
  struct Token {
    int holders = 1;
    bool alive = true;
  };

  static Lifetime OfTracked(const Tracked* object);
  static void Free(Token* token);

  Token* token = nullptr;
};

class Tracked {
 public:
  Tracked() = default;
  // A copy is another object, with a life of its own.
  Tracked(const Tracked&) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked();

 protected:
  // Lets references read null ahead of the destructor.
  void EndLife();

 private:
  friend class Lifetime;
  mutable Lifetime life;
};

[[noreturn]] void ThrowNullReference(const std::type_info& pointerType);

// A pointer that may be kept. It converts to a plain pointer, so it is tested and compared like one.
template <class T>
class Ref {
 public:
  using Target = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : target(object), life(Lifetime::Of(object)) {}
  Ref(T& object) : Ref(&object) {}
  template <class Other>
  requires(!std::same_as<Other, T> && std::convertible_to<Other*, T*>) Ref(const Ref<Other>& other)
      : target(other.Get()), life(other.life) {}

  T* Get() const { return life.IsAlive() ? target : nullptr; }
  operator T*() const { return Get(); }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    T* object = Get();
    if (!object) ThrowNullReference(typeid(T*));
    return object;
  }

 private:
  template <class>
  friend class Ref;

  T* target = nullptr;
  Lifetime life;
};
