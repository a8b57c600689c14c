// A part of the diagnostic snapshot: every entity of the game, meta, input and quest contexts with
// all its components, as JSON text. Configuration is left out: it ships with the game.
#pragma once

#include <string>
#include <vector>

#include "framework/utils/snapshot.h"

class ContextCore;

class ContextsSnapshot : public ISnapshot {
 public:
  std::string FileName() const override { return "Contexts.txt"; }
  std::shared_ptr<SnapshotResult> Take() override;

  // Appends the block of one context, leaving out the entities that have any of the ignored components.
  static void AddContext(std::string& builder, const ContextCore& context, const std::vector<int>& ignore);
};
