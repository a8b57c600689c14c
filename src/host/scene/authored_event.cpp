/*
 * Calls the handlers that a template names, looking each one up in the scene whenever it is
 * needed. Reading the JSON only stores names, starting objects and argument texts; invoking,
 * validating and the queries then resolve each call afresh. No receiver is kept, so a call follows
 * later changes to the components and parents.
 */
#include "host/scene/authored_event.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "host/log.h"
#include "host/scene/scene_object.h"

struct AuthoredEvent::Receiver {
  SceneObject* object = nullptr;
  void* record = nullptr;
  const Member* handler = nullptr;

  // Needs a handler that takes an argument, since its type decides how the text is read; callers
  // check that first.
  Value ReadArgument(const std::string& jsonText) const {
    const Type& type = handler->type();
    Value argument(type, type.create());
    ReadJsonText(jsonText, type, argument.Data(), /*isStrict=*/true);
    return argument;
  }
};

AuthoredEvent::Receiver AuthoredEvent::Resolve(const Call& call) {
  for (SceneObject* object = call.from; object; object = call.searchesParents ? object->Parent() : nullptr) {
    // Components are asked before the object itself, so a component's handler hides one of the
    // same name on `SceneObject`. Without a parent search, the loop ends after this one object.
    for (const auto& component : object->Components()) {
      const Member* handler = component->GetType().Find(Member::Kind::Handler, call.handler);
      if (handler) return {object, component->Address(), handler};
    }
    const Member* handler = TypeOf<SceneObject>().Find(Member::Kind::Handler, call.handler);
    if (handler) return {object, object, handler};
  }
  return {};
}

void AuthoredEvent::Invoke(const Value& argument) const {
  for (const Call& call : calls) {
    const Receiver receiver = Resolve(call);
    if (!receiver.handler) {
      Log::Error("No handler is named " + call.handler);
      // One missing handler does not keep the remaining calls from being made.
      continue;
    }
    const bool isAuthored = receiver.handler->type && !call.argument.empty();
    receiver.handler->Set(receiver.record, isAuthored ? receiver.ReadArgument(call.argument) : argument);
  }
}

std::vector<std::string> AuthoredEvent::HandlerNames() const {
  std::vector<std::string> names;
  for (const Call& call : calls) names.push_back(call.handler);
  return names;
}

SceneObject* AuthoredEvent::FirstReceiver() const { return calls.empty() ? nullptr : Resolve(calls.front()).object; }

std::vector<AuthoredEvent::Reach> AuthoredEvent::Reaches() const {
  std::vector<Reach> reaches;
  for (const Call& call : calls) {
    const Receiver receiver = Resolve(call);
    // A call that finds nothing still gets an entry, with nulls, so that the order matches the
    // calls.
    reaches.push_back({receiver.object, receiver.handler, call.argument});
  }
  return reaches;
}

void AuthoredEvent::Validate(std::vector<std::string>& problems) const {
  for (const Call& call : calls) {
    const Receiver receiver = Resolve(call);
    if (!receiver.handler) {
      problems.push_back("no handler is named " + call.handler);
    } else if (receiver.handler->type && !call.argument.empty()) {
      // The value is dropped: reading it is the check that the text fits the handler's type.
      receiver.ReadArgument(call.argument);
    }
  }
}

void AuthoredEvent::ReadJson(const Json& json, JsonContext& context) {
  calls.clear();
  if (json.is_null()) return;

  // A lone entry is wrapped, so `"OnPlay"` is read just like `["OnPlay"]`.
  for (const Json& entry : json.is_array() ? json : Json::array({json})) {
    Call& call = calls.emplace_back();
    call.handler = (entry.is_string() ? entry : entry.at("call")).get<std::string>();
    // A plain string contains no keys, so it too searches upwards from the event's own place.
    call.searchesParents = !entry.contains("target");
    ::ReadJson(call.searchesParents ? Json(".") : entry["target"], call.from, context);
    // Kept as text because the type to read it as is known only once the handler is found.
    if (entry.contains("arg")) call.argument = DumpJson(entry["arg"]);
  }
}
