// What the runtime knows about a component class and about a context's set of them. The generator
// fills these tables; loading and saving use them to handle a component by its short name.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

struct Type;

// A misuse of the entity model, with advice on how to avoid it.
class EntityError : public std::runtime_error {
 public:
  EntityError(const std::string& message, const std::string& hint)
      : std::runtime_error(message + "\n" + hint), message(message), hint(hint) {}

  std::string message;
  std::string hint;
};

enum class ComponentKind { Value, Flag, Listener };

// A component that is on no entity and in no pool.
using OwnedComponent = std::unique_ptr<void, void (*)(void*)>;

struct ComponentType {
  std::string_view name;
  ComponentKind kind;
  const std::type_info& id;
  void* (*create)();
  void (*destroy)(void*);
  const Type& (*reflect)();

  OwnedComponent New() const { return {create(), destroy}; }
};

struct ContextInfo {
  std::string_view name;
  std::span<const std::string_view> componentNames;
  std::span<const ComponentType> componentTypes;

  // The index of the component with exactly this short name, or -1.
  int IndexOf(std::string_view componentName) const;
};

// A set of component indices.
class ComponentMask {
 public:
  static constexpr int kCapacity = 256;

  constexpr bool Has(int index) const { return words[index / kWordBits] >> (index % kWordBits) & 1; }
  constexpr void Set(int index, bool isPresent = true) {
    const uint64_t bit = uint64_t{1} << (index % kWordBits);
    uint64_t& word = words[index / kWordBits];
    word = isPresent ? word | bit : word & ~bit;
  }
  constexpr bool HasAll(const ComponentMask& other) const {
    return !((other.words[0] & ~words[0]) | (other.words[1] & ~words[1]) | (other.words[2] & ~words[2]) |
             (other.words[3] & ~words[3]));
  }
  constexpr bool HasAny(const ComponentMask& other) const {
    return (other.words[0] & words[0]) | (other.words[1] & words[1]) | (other.words[2] & words[2]) |
           (other.words[3] & words[3]);
  }
  constexpr bool IsEmpty() const { return !HasAny(*this); }

  // The lowest index of the set that is at least `from`, or -1.
  int Next(int from = 0) const;

  bool operator==(const ComponentMask&) const = default;

 private:
  static constexpr int kWordBits = 64;
  uint64_t words[kCapacity / kWordBits] = {};
};
