// The game's own queue of popups, shown one after another, each when the one before it has closed. It
// follows the popup layer for as long as it lives.
#pragma once

#include "framework/ui/ui_extras.h"

class PopupQueue : public PopupSequence {
 public:
  PopupQueue() { Start(); }
};
