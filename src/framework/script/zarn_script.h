// ZarnScript is the call notation in which the configuration writes effects:
//
//   #AddCurrency("currency": "gold", "amount": #RandomValue("value1": 100, "value2": 250)) #Print("text": "granted")
//
// A call is "#", a name and balanced parentheses around the members of a JSON object, in which a call may stand for a
// value. Whatever is not a well-formed call is passed over. An unregistered name, arguments that are not JSON or do not
// fit their fields, and calls nested beyond kMaxNesting throw.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/collections.h"
#include "framework/script/script_function.h"

class ZarnScript {
 public:
  // Parsing, running and freeing a call all recurse, so the depth needs a bound.
  static constexpr int kMaxNesting = 256;

  // A name that is taken keeps its first class.
  template <std::derived_from<AbstractZarnScriptFunction> Function>
  static void AddFunction(const std::string& functionId) {
    Register(functionId, {&TypeOf<Function>, []() -> ScriptFunction { return std::make_shared<Function>(); }});
  }

  static ScriptFunction CreateFunction(const std::string& id, std::string_view parametersString);
  // Every top-level call, in order.
  static ScriptFunctions ParseFunctions(std::string_view text);
  // The first call. Throws when there is none.
  static ScriptFunction ParseFunction(std::string_view text);

  // A parsed call as the configuration wrote it: the name it is called by, and the arguments that are literal texts.
  struct CallText {
    std::string_view name;
    OrderedMap<std::string, std::string> texts;
  };
  // The call, then each call nested in its arguments, at any depth.
  static void VisitCalls(const AbstractZarnScriptFunction& call, const std::function<void(const CallText&)>& visit);

 private:
  struct FunctionClass {
    TypeGetter type;
    ScriptFunction (*create)();
  };
  struct Registry;

  static void Register(const std::string& functionId, FunctionClass functionClass);
  static ScriptFunction ParseCall(std::string_view name, std::string_view arguments, int depth);
};
