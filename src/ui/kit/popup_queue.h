// Shows popups one after another, each when the one before it has closed.
#pragma once

#include <deque>
#include <string>

#include "framework/ui/ui_layers.h"

class PopupQueue : public Tracked {
 public:
  struct Data {
    std::string popupId;
    PropertiesUpdate propertiesUpdate;
  };

  PopupQueue();

  // An idle queue shows it within the call.
  void Push(std::string popupId, PropertiesUpdate propertiesUpdate = {});

 private:
  void EnqueueNext();
  void OnPopupClosed(UIPopupLayer& sender, const PopupEventArgs& e);

  std::deque<Data> popups;
  std::string currentPopupId;
};
