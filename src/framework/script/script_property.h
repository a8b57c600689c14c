// One argument of a script function: a literal, a nested call that runs at every read, or absent when the script does
// not give it. Nested calls reach only the fields that a function class describes itself, not inherited ones.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"

// The half of an argument that does not depend on its type.
class ZarnScriptPropertyBase {
 public:
  static void Describe(Description<ZarnScriptPropertyBase>&) {}

  bool IsFunction() const { return isFunction; }
  const ScriptFunction& GetFunction() const { return function; }

 protected:
  // Throws when the text only looked like a call.
  AbstractZarnScriptFunction& NestedCall() const;
  std::string NestedCallText() const;

 private:
  friend class ZarnScript;
  friend class ZarnScriptPropertyConverter;

  ScriptFunction function;
  bool isFunction = false;
  std::string functionId;
};

// Tells arguments from other fields, and the placeholders of nested calls from literals. Arguments are never written.
class ZarnScriptPropertyConverter {
 public:
  static constexpr std::string_view kPlaceholderPrefix = "Func#";

  static bool CanConvert(const Type& type);
  // Takes a placeholder or a null. Returns false for a literal, which is left to the caller.
  static bool ReadJson(const Json& json, ZarnScriptPropertyBase& target);
};

template <class T>
class ZarnScriptProperty : public ZarnScriptPropertyBase {
 public:
  static void Describe(Description<ZarnScriptProperty>& d) { d.template Base<ZarnScriptPropertyBase>(); }

  ZarnScriptProperty() = default;
  ZarnScriptProperty(T literal) : value(std::move(literal)) {}

  bool IsGiven() const { return IsFunction() || value.has_value(); }

  // Throws when the argument is absent, and when a nested call gives another type. A text takes any result's text form.
  T GetValue(FunctionData* functionData) const {
    if (!IsFunction()) return Literal();
    const Value result = NestedCall().Execute(functionData);
    if constexpr (std::is_same_v<T, std::string>) {
      if (!result.HasValue()) throw ScriptConversionError(result, typeid(T));
      return result.ToText();
    } else {
      return ConvertScriptValue<T>(result);
    }
  }

  T GetValueOr(FunctionData* functionData, T fallback) const { return IsGiven() ? GetValue(functionData) : fallback; }

  std::vector<T> GetAllPossibleValues() const {
    if (!IsFunction()) return {Literal()};
    std::vector<T> values;
    if (const auto results = NestedCall().GetAllPossibleResults()) {
      for (const Value& result : *results) values.push_back(ConvertScriptValue<T>(result));
    }
    return values;
  }

  std::string ToString() const { return IsFunction() ? NestedCallText() : Value(Literal()).ToText(); }
  std::string ToText() const { return ToString(); }

  void ReadJson(const Json& json, JsonContext& context) {
    if (!ZarnScriptPropertyConverter::ReadJson(json, *this)) ::ReadJson(json, value.emplace(), context);
  }
  void WriteJson(Json&) const {}

 private:
  const T& Literal() const { return Require(value, "A script argument"); }

  std::optional<T> value;
};
