/*
 * Turns script text into function objects that can run. FindCalls picks out the outermost calls;
 * ParseCall parses the calls inside their arguments first, then has CreateFunction make the
 * registered class and fill it from JSON in which placeholders stand for those calls. Once the
 * fields are read, ParseCall binds the real calls to them. A class has to be registered before a
 * text that names it is parsed. VisitCalls walks a finished tree without running it.
 */
#include "framework/script/zarn_script.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

#include "base/collections.h"
#include "base/process_state.h"
#include "base/text.h"
#include "framework/script/script_property.h"
#include "host/random.h"

namespace {

constexpr size_t kNowhere = std::string_view::npos;

// The name and the arguments are views into the searched text, which must outlive the Call. For
// #A("x": 1) at the start of a text, start is 0 and end is 10, one past the closing parenthesis.
struct Call {
  size_t start = 0;
  size_t end = 0;
  std::string_view name;
  std::string_view arguments;
};

// At the position of each opening parenthesis, that of its partner. They count inside quoted text too.
std::vector<size_t> PairParentheses(std::string_view text) {
  // The extra entry serves a name that runs to the end of the text, where FindCalls looks up the
  // position text.size().
  std::vector<size_t> partners(text.size() + 1, kNowhere);
  std::vector<size_t> open;
  for (size_t position = 0; position < text.size(); ++position) {
    if (text[position] == '(') open.push_back(position);
    if (text[position] != ')' || open.empty()) continue;
    partners[open.back()] = position;
    open.pop_back();
  }
  return partners;
}

size_t EndOfName(std::string_view text, size_t start) {
  size_t end = start;
  // The end moves on by whole code points, so a name is not cut inside a multi-byte character.
  // With no word character at the start the name is empty.
  for (size_t next = start; next < text.size() && Text::IsWordCharacter(Text::NextCodePoint(text, next));) end = next;
  return end;
}

// The outermost calls, from left to right.
std::vector<Call> FindCalls(std::string_view text) {
  const std::vector<size_t> partners = PairParentheses(text);
  std::vector<Call> calls;
  for (size_t sign = text.find('#'); sign != kNowhere;) {
    const size_t name = sign + 1;
    const size_t open = EndOfName(text, name);
    const size_t close = partners[open];
    // Partners are noted at opening parentheses alone, so this also refuses #A (), where a space
    // follows the name.
    const bool isCall = open > name && close != kNowhere;
    if (isCall)
      calls.push_back({sign, close + 1, text.substr(name, open - name), text.substr(open + 1, close - open - 1)});
    // Going on from the closing parenthesis skips the nested calls, which ParseCall finds itself.
    // After a sign that starts no call the search resumes right behind it, so #A(#B() still yields
    // #B().
    sign = text.find('#', isCall ? close : name);
  }
  return calls;
}

}  // namespace

struct ZarnScript::Registry {
  OrderedMap<std::string, FunctionClass> functions;
};

void ZarnScript::Register(const std::string& functionId, FunctionClass functionClass) {
  ProcessState<Registry>().functions.emplace(functionId, functionClass);
}

ScriptFunction ZarnScript::CreateFunction(const std::string& id, std::string_view parametersString) {
  const FunctionClass* functionClass = FindValue(ProcessState<Registry>().functions, id);
  if (!functionClass) throw std::runtime_error("Function " + id + " is not registered!");

  ScriptFunction function = functionClass->create();
  function->ownType = &functionClass->type();
  // Doubled braces are literal ones in fmt: "a": 1 becomes {"a": 1}, and a call without arguments
  // becomes an empty object.
  function->Populate(fmt::format("{{{}}}", parametersString));
  return function;
}

ScriptFunctions ZarnScript::ParseFunctions(std::string_view text) {
  ScriptFunctions functions;
  for (const Call& call : FindCalls(text)) functions.push_back(ParseCall(call.name, call.arguments, 0));
  return functions;
}

ScriptFunction ZarnScript::ParseFunction(std::string_view text) {
  const std::vector<Call> calls = FindCalls(text);
  const Call first = calls.empty() ? Call{} : calls.front();
  return ParseCall(first.name, first.arguments, 0);
}

// Each nested call gives way to a quoted placeholder, which makes the arguments plain JSON. The field that reads a
// placeholder then gets the call.
ScriptFunction ZarnScript::ParseCall(std::string_view name, std::string_view arguments, int depth) {
  // The outermost call has depth 0, so 256 levels may lie below it.
  if (depth > kMaxNesting) throw std::runtime_error("The script's calls are nested too deeply");

  OrderedMap<std::string, ScriptFunction> nestedCalls;
  std::string members;
  size_t copied = 0;
  for (const Call& call : FindCalls(arguments)) {
    const std::string key = std::string(ZarnScriptPropertyConverter::kPlaceholderPrefix) + NewGuid();
    nestedCalls[key] = ParseCall(call.name, call.arguments, depth + 1);
    // Turns "a": #B(), "c": 1 into "a": "Func#...", "c": 1, where copied marks the start of the
    // text not yet taken over.
    members += fmt::format("{}\"{}\"", arguments.substr(copied, call.start - copied), key);
    copied = call.end;
  }
  members += arguments.substr(copied);

  ScriptFunction function = CreateFunction(std::string(name), members);
  for (const Member& member : function->ownType->members) {
    if (!member.address || member.isInherited || !ZarnScriptPropertyConverter::CanConvert(member.type())) continue;
    void* field = member.address(dynamic_cast<void*>(function.get()));
    auto& property = *static_cast<ZarnScriptPropertyBase*>(member.type().Cast(field, typeid(ZarnScriptPropertyBase)));
    // The property shares ownership, so the call outlives nestedCalls. A literal matches no key
    // and keeps a null function.
    if (const ScriptFunction* call = FindValue(nestedCalls, property.functionId)) property.function = *call;
  }
  return function;
}

void ZarnScript::VisitCalls(const AbstractZarnScriptFunction& call, const std::function<void(const CallText&)>& visit) {
  const Type& type = Require(call.ownType, "The description of a script function");
  CallText text;
  for (const auto& [name, functionClass] : ProcessState<Registry>().functions) {
    if (&functionClass.type() == &type) text.name = name;
  }

  std::vector<const AbstractZarnScriptFunction*> nested;
  void* record = dynamic_cast<void*>(const_cast<AbstractZarnScriptFunction*>(&call));
  for (const Member& member : type.members) {
    // Inherited arguments are looked at here as well, though ParseCall binds no nested calls to
    // them.
    if (!member.address || !ZarnScriptPropertyConverter::CanConvert(member.type())) continue;
    void* field = member.address(record);
    const auto& argument =
        *static_cast<ZarnScriptPropertyBase*>(member.type().Cast(field, typeid(ZarnScriptPropertyBase)));
    if (argument.IsFunction()) {
      if (argument.GetFunction()) nested.push_back(argument.GetFunction().get());
    } else if (*member.type().info == typeid(ZarnScriptProperty<std::string>)) {
      const auto& literal = *static_cast<const ZarnScriptProperty<std::string>*>(&argument);
      // Reading a literal does not touch the run's data, so null will do.
      if (literal.IsGiven()) text.texts[member.name] = literal.GetValue(nullptr);
    }
  }
  visit(text);
  for (const AbstractZarnScriptFunction* inner : nested) VisitCalls(*inner, visit);
}
