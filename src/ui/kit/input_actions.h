// Actions that switch the input blocker on and off. Both end at once.
#pragma once

#include "framework/actions/action_queue.h"

class BlockInputAction : public AbstractAction {
 public:
  void Start() override;
};

class UnblockInputAction : public AbstractAction {
 public:
  void Start() override;
};
