// A tree of systems beside the game's, for features that the game's tree does not hold. It runs at
// every fixed step once started, and ends with the quest events and the meta cleanup, which the game's
// tree lacks: without the cleanup the currency markers would be counted again at every step.
//
//   SideTree tree;
//   tree.Add<DailyRewardSystems>(Contexts::sharedInstance());
//   tree.Start();
#pragma once

#include "ecs/runtime/system.h"

class SideTree : public Feature {
 public:
  SideTree() = default;
  SideTree(const SideTree&) = delete;
  ~SideTree() override;

  // After the game has started and the members are added.
  void Start();

 private:
  void Step();

  bool isStarted = false;
};
