// What goes into one run of a script and what comes out. Whoever stores a key decides its type; reading it as another
// throws ScriptConversionError.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "base/collections.h"
#include "base/reflect.h"

class ScriptConversionError : public std::runtime_error {
 public:
  ScriptConversionError(const Value& value, const std::type_info& wanted);
};

// The number of an int or of an enumerator.
std::optional<int> AsScriptInteger(const Value& value);

// Never widens or narrows: a float is no double. Only ints and enumerations stand for each other.
template <class T>
T ConvertScriptValue(const Value& value) {
  if (const T* exact = value.As<T>()) return *exact;
  if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>) {
    if (const auto number = AsScriptInteger(value)) return static_cast<T>(*number);
  } else if constexpr (std::is_class_v<T>) {
    if (!value.HasValue()) return T{};
  }
  throw ScriptConversionError(value, typeid(T));
}

class FunctionData {
 public:
  using Values = OrderedMap<std::string, Value>;

  // Makes the random functions repeat their draws.
  std::optional<int> seed;
  // A preview: functions record what they would grant, and grant nothing.
  bool isSandbox = false;
  std::string source = "unknown";
  // The configuration id of the thing whose script runs.
  std::string item;
  Values args;
  Values returnData;

  // False, and a default value, when the key is missing.
  template <class T>
  bool GetArg(const std::string& id, T& v) const {
    return Read(args, id, v);
  }
  template <class T>
  bool GetReturnData(const std::string& id, T& data) const {
    return Read(returnData, id, data);
  }

  // The stored value itself, made when missing, so that the functions of a run can add to it. It stays where it is
  // when other keys are stored.
  template <class T>
  T& GetReturnData(const std::string& id) {
    Value& entry = returnData[id];
    if (!entry.HasValue()) entry = T{};
    if (!entry.As<T>()) entry = ConvertScriptValue<T>(entry);
    return entry.Get<T>();
  }

 private:
  template <class T>
  static bool Read(const Values& values, const std::string& id, T& result) {
    const Value* entry = FindValue(values, id);
    result = entry ? ConvertScriptValue<T>(*entry) : T{};
    return entry != nullptr;
  }
};
