// What the program knows about a C++ type at run time. JSON, templates, clips and binders all work
// on these descriptions; base/reflect.h builds them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

using Json = nlohmann::ordered_json;

class JsonContext;
class Tracked;
class Value;
struct Type;

// Types refer to each other through their getters, so that a record may hold its own kind.
using TypeGetter = const Type& (*)();

std::string TypeName(const std::type_info& info);

// Something of a record that has a name: a stored field, a property or a handler.
struct Member {
  enum class Kind { Field, Property, Handler };

  Kind kind = Kind::Field;
  std::string name;
  // For a handler, the type of its argument; null when it takes none.
  TypeGetter type = nullptr;
  bool isInherited = false;
  // A key or a token: an error about it tells what was expected and what kind of value was found,
  // never the value.
  bool isSecret = false;

  // Each takes the address of the described record. Only fields have an address.
  std::function<void*(void* record)> address;
  std::function<Value(void* record)> get;
  // Writes a property or calls a handler with the value at the given address.
  std::function<void(void* record, void* value)> set;

  Value Get(void* record) const;
  // Throws when the member is read-only or the value has another type.
  void Set(void* record, const Value& value) const;
};

struct Type {
  enum class Kind { Other, Bool, Int, Long, Float, Double, Text, Enum, Record, List, Map, Nullable, Reference };

  struct Base {
    TypeGetter type;
    void* (*cast)(void* derived);
  };
  struct Enumerator {
    std::string name;
    int64_t value;
  };
  using EntryVisitor = std::function<void(void* key, void* value)>;

  Kind kind = Kind::Other;
  const std::type_info* info = nullptr;
  std::string name;

  // A new default value, and assignment. Null where the type does not allow it.
  std::shared_ptr<void> (*create)() = nullptr;
  std::shared_ptr<void> (*clone)(const void* value) = nullptr;
  void (*assign)(void* to, const void* from) = nullptr;

  // Int, Long and Enum.
  int64_t (*toInteger)(const void* value) = nullptr;
  void (*fromInteger)(void* value, int64_t integer) = nullptr;
  int64_t minInteger = 0;
  int64_t maxInteger = 0;
  std::vector<Enumerator> enumerators;
  bool isFlags = false;

  // Record. Inherited members come first.
  std::vector<Member> members;
  std::vector<Base> bases;
  void (*afterRead)(void* record) = nullptr;

  // List, Map and Nullable: what they hold.
  TypeGetter element = nullptr;
  TypeGetter key = nullptr;
  void (*clear)(void* container) = nullptr;
  size_t (*size)(const void* list) = nullptr;
  void* (*at)(void* list, size_t index) = nullptr;
  void (*resize)(void* list, size_t size) = nullptr;
  void (*forEachEntry)(void* map, const EntryVisitor& visit) = nullptr;
  void* (*entry)(void* map, const void* key) = nullptr;
  void* (*content)(void* nullable) = nullptr;
  void* (*emplace)(void* nullable) = nullptr;
  // A copy points to the same content, which may change, rather than holding its own: a shared
  // pointer to something not const, or a boxed value.
  bool sharesContent = false;

  // Reference: points it at the candidate, or returns false when that is of another class.
  bool (*bind)(void* reference, Tracked* candidate) = nullptr;

  // Set for types with a text form or a JSON form of their own.
  std::string (*toText)(const void* value) = nullptr;
  void (*fromText)(void* value, std::string_view text) = nullptr;
  void (*readJson)(void* value, const Json& json, JsonContext& context) = nullptr;
  void (*writeJson)(const void* value, Json& json) = nullptr;

  // The latest member of that name and kind, or null.
  const Member* Find(Member::Kind memberKind, std::string_view memberName) const;
  // The address of the wanted type within a value of this one (itself or a base), or null.
  void* Cast(void* value, const std::type_info& wanted) const;
};
