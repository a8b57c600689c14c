// A list of calls wired in a template, such as a button's click. Each call names a handler of a
// component's description:
//   "OnPlay"                                        the nearest component above that has it
//   {"target": "Glow", "call": "SetActive", "arg": true}   on that object or one of its components
// A list holds several; one call may stand alone.
#pragma once

#include <string>
#include <vector>

#include "base/reflect.h"

class SceneObject;

class AuthoredEvent {
 public:
  // Where one call would go now. `handler` is null when none is found.
  struct Reach {
    SceneObject* object = nullptr;
    const Member* handler = nullptr;
    // JSON text; empty when none is authored.
    std::string argument;
  };

  // A handler that takes an argument gets the authored one, or else this one.
  void Invoke(const Value& argument = {}) const;
  bool IsEmpty() const { return calls.empty(); }
  std::vector<std::string> HandlerNames() const;
  // The object on which the first call's handler is found, or null.
  SceneObject* FirstReceiver() const;
  // For each call, in order: what it would reach, so that a caller can know what the event does.
  std::vector<Reach> Reaches() const;
  void Validate(std::vector<std::string>& problems) const;

  void ReadJson(const Json& json, JsonContext& context);

 private:
  struct Call {
    Ref<SceneObject> from;
    bool searchesParents = true;
    std::string handler;
    // JSON text; empty when none is authored.
    std::string argument;
  };
  struct Receiver;

  static Receiver Resolve(const Call& call);

  std::vector<Call> calls;
};
