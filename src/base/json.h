// Reads and writes any described type as JSON. Only code that looks inside a `Json` value needs
// <nlohmann/json.hpp>, which is slow to compile.
//
// Written: compact, members in declared order, null for what is absent, enumerations as numbers,
// 100.0 for a whole double, 0.1 for the float 0.1, bad UTF-8 as U+FFFD.
// Read: unknown members are ignored and missing ones keep their value; a name may differ in letter
// case; enumerations by name or number; vectors also as [x, y] (and as one number, unless the kind is
// strict); colours also as "#rrggbb".
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/reflect.h"

// Malformed text, or a value that does not fit its type. The message leads to the member.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How one read goes. Templates derive from it to resolve references to scene objects.
class JsonContext {
 public:
  virtual ~JsonContext() = default;
  virtual void ReadReference(const Json& json, const Type& type, void* reference);
  // Reads every value that is more than a number, a flag or a text, by ReadJsonAfresh. A context that
  // reads the same JSON into the same places again and again may keep what it read and copy that.
  virtual void ReadValue(const Json& json, const Type& type, void* value);

  // For authored assets: an unknown member, or a value of another kind, is an error.
  bool isStrict = false;
  // For the data files: a value of another kind is an error, a bare number for a vector too, while an
  // unknown member is skipped, as one that a later version reads.
  bool isStrictKind = false;

  bool RefusesOtherKinds() const { return isStrict || isStrictKind; }
};

// Refuse: a key that stands twice in one object is an error that names where, as for a save, which
// the game never writes so and which would lose one of the two values unseen.
enum class RepeatedKeys { KeepLast, KeepAll, Refuse };

Json ParseJson(std::string_view text, RepeatedKeys repeatedKeys = RepeatedKeys::KeepLast);
// A negative indent writes one line.
std::string DumpJson(const Json& json, int indent = -1);

void ReadJson(const Json& json, const Type& type, void* value, JsonContext& context);
void ReadJson(const Json& json, const Type& type, void* value);
void ReadJsonText(std::string_view text, const Type& type, void* value, bool isStrict = false);
// Reads the value itself, passing by the context's ReadValue.
void ReadJsonAfresh(const Json& json, const Type& type, void* value, JsonContext& context);
// Reads a record's members, passing by a ReadJson of its own; for use inside that function.
void ReadJsonMembers(const Json& json, const Type& type, void* record, JsonContext& context);
void WriteJson(const Type& type, const void* value, Json& json);

// While one lives, every value written on this thread goes first to the hook, which writes it and
// returns true, or leaves it to the usual form. For dumps that show some values their own way.
class ScopedJsonWriteHook {
 public:
  using Hook = std::function<bool(const Type& type, const void* value, Json& json)>;
  explicit ScopedJsonWriteHook(Hook hook);
  ~ScopedJsonWriteHook();
  ScopedJsonWriteHook(const ScopedJsonWriteHook&) = delete;

 private:
  Hook previous;
};
std::string WriteJsonText(const Type& type, const void* value, int indent = -1);

template <class T>
void ReadJson(const Json& json, T& value) {
  ReadJson(json, TypeOf<T>(), &value);
}

template <class T>
void ReadJson(const Json& json, T& value, JsonContext& context) {
  ReadJson(json, TypeOf<T>(), &value, context);
}

template <class T>
void WriteJson(const T& value, Json& json) {
  WriteJson(TypeOf<T>(), &value, json);
}

template <class T>
std::string ToJson(const T& value, int indent = -1) {
  return WriteJsonText(TypeOf<T>(), &value, indent);
}

// Fills an existing value, leaving the members that the text does not name.
template <class T>
void FillFromJson(std::string_view text, T& value) {
  ReadJsonText(text, TypeOf<T>(), &value);
}

template <class T>
T FromJson(std::string_view text) {
  T value{};
  FillFromJson(text, value);
  return value;
}
