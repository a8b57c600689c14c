// Gives the action queues their tick. It is the last system of the tree.
#pragma once

#include "ecs/runtime/system.h"
#include "framework/actions/action_queue.h"

class ActionQueueSystem : public System {
 public:
  explicit ActionQueueSystem(ActionQueueService& service) : service(service) {}

  void Execute() override { service.Update(); }

 private:
  ActionQueueService& service;
};
