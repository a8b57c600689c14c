// A parsed ZarnScript call. A function class derives from this, lists one field for each argument in its description,
// and is run any number of times. See builtin_functions.h for examples.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/reflect.h"

class FunctionData;

class AbstractZarnScriptFunction {
 public:
  static void Describe(Description<AbstractZarnScriptFunction>&) {}

  virtual ~AbstractZarnScriptFunction() = default;

  // Reads the arguments from the text of a JSON object, then calls OnParsed. For functions that ZarnScript made.
  void Populate(std::string_view parameters);

  // The literal arguments are known by now; nested calls are bound afterwards.
  virtual void OnParsed() {}
  // The data may be null.
  virtual Value Execute(FunctionData* functionData) = 0;
  virtual std::optional<std::vector<Value>> GetAllPossibleResults() { return std::nullopt; }

 private:
  friend class ZarnScript;

  const Type* ownType = nullptr;
};

using ScriptFunction = std::shared_ptr<AbstractZarnScriptFunction>;
using ScriptFunctions = std::vector<ScriptFunction>;
