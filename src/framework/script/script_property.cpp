/*
 * Holds what script arguments need whatever their type: reading them from JSON, reaching a nested
 * call and reporting a wrong type. Populate fills a function's fields, and the converter tells
 * placeholders from literals on the way; ParseCall binds the calls afterwards.
 */
#include "framework/script/script_property.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/text.h"

ScriptConversionError::ScriptConversionError(const Value& value, const std::type_info& wanted)
    : runtime_error(fmt::format("A script gave {} where {} is needed",
                                value.HasValue() ? value.GetType()->name : "nothing", TypeName(wanted))) {}

std::optional<int> AsScriptInteger(const Value& value) {
  if (const int* number = value.As<int>()) return *number;
  if (!value.HasValue() || value.GetType()->kind != Type::Kind::Enum) return std::nullopt;
  return static_cast<int>(value.GetType()->toInteger(value.Data()));
}

AbstractZarnScriptFunction& ZarnScriptPropertyBase::NestedCall() const {
  return Require(function, "The nested call of a script argument");
}

std::string ZarnScriptPropertyBase::NestedCallText() const {
  const AbstractZarnScriptFunction& call = NestedCall();
  return fmt::format("[Function] {0}", TypeName(typeid(call)));
}

bool ZarnScriptPropertyConverter::CanConvert(const Type& type) {
  return type.bases.size() == 1 && type.bases.front().type == &TypeOf<ZarnScriptPropertyBase>;
}

bool ZarnScriptPropertyConverter::ReadJson(const Json& json, ZarnScriptPropertyBase& target) {
  // A null leaves the argument absent, so GetValueOr gives its fallback.
  if (json.is_null()) return true;
  const auto* text = json.get_ptr<const std::string*>();
  if (!text || !Text::Trim(*text).starts_with(kPlaceholderPrefix)) return false;
  target.isFunction = true;
  // Kept untrimmed, because ParseCall looks up exactly this text among its placeholders.
  target.functionId = *text;
  return true;
}

void AbstractZarnScriptFunction::Populate(std::string_view parameters) {
  // Member addresses count from the start of the whole object. The cast to void* finds that start,
  // even where this base lies further inside.
  ReadJsonText(parameters, Require(ownType, "The description of a script function"), dynamic_cast<void*>(this));
  OnParsed();
}
