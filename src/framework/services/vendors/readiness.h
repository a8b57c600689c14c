// An event that happens at most once. A handler added afterwards is called on the spot.
#pragma once

#include "base/event.h"

class Readiness {
 public:
  void Add(const Handler<>& handler) {
    if (isReady) return handler();
    waiting.Add(handler);
  }
  void Remove(const Handler<>& handler) { waiting.Remove(handler); }

  bool IsReady() const { return isReady; }
  void Announce() {
    if (!std::exchange(isReady, true)) waiting.Raise();
  }

 private:
  Event<> waiting;
  bool isReady = false;
};
