// Safe references. An object that derives from Tracked can be watched: a Ref to it reads null once
// it is gone, and throws when followed then. Main thread only.
#pragma once

#include <chrono>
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

  // Makes spare tokens until there are so many or the deadline has passed, so that a burst of new
  // objects finds them made. Returns whether there are so many. Only the main thread keeps spares.
  static bool PrepareSpare(int count, std::chrono::steady_clock::time_point deadline);
  static int spareCount() { return spareTokenCount; }

 private:
  friend class Tracked;
  struct Token {
    int holders = 1;
    bool alive = true;
    // The next free token, while this one waits to be used again.
    Token* next = nullptr;
  };

  static Lifetime OfTracked(const Tracked* object);
  static Token* TakeToken();
  static void Free(Token* token);

  // Tokens whose object and holders are gone. Scenes make and drop objects by the hundred, so their
  // tokens are used again rather than asked of the heap one by one. Never freed, like the tokens in it.
  static Token* spareTokens;
  static int spareTokenCount;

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
