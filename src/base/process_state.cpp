#include "base/process_state.h"

#include <vector>

namespace {

using Resets = std::vector<std::function<void()>>;

Resets& PendingResets() {
  static Resets resets;
  return resets;
}

Resets& StandingResets() {
  static Resets resets;
  return resets;
}

void RunPendingResets() {
  // A destructor may bring other state back to life, so the list can grow meanwhile.
  while (!PendingResets().empty()) {
    const auto reset = std::move(PendingResets().back());
    PendingResets().pop_back();
    reset();
  }
}

}  // namespace

void OnProcessStateReset(std::function<void()> reset) { PendingResets().push_back(std::move(reset)); }

void OnEveryProcessStateReset(std::function<void()> reset) { StandingResets().push_back(std::move(reset)); }

void ResetProcessState() {
  RunPendingResets();
  for (const auto& reset : StandingResets()) reset();
  RunPendingResets();
}
