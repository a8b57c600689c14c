// How the main panel finds the view that a newly unlocked training card flies to.
#pragma once

#include "ecs/fwd.h"

class ITrainingCardView {
 public:
  // Null while it shows none.
  virtual MetaEntityPtr ShownCard() const = 0;

 protected:
  ~ITrainingCardView() = default;
};
