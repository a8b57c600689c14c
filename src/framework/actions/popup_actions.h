// Actions that show popups and panels and wait for them.
#pragma once

#include <string>

#include "framework/actions/action_queue.h"
#include "framework/ui/ui_properties.h"

class UIPopupLayer;
struct PopupEventArgs;

// Ends when the popup has finished appearing, was shown already, or is closed before it got that far.
class ShowPopupAction : public AbstractAction {
 public:
  explicit ShowPopupAction(std::string popupId, PropertiesUpdate propertiesUpdate = {})
      : popupId(std::move(popupId)), propertiesUpdate(std::move(propertiesUpdate)) {}

  void Start() override;
  void End() override;

 private:
  void OnPopupSettled(UIPopupLayer& layer, const PopupEventArgs& args);

  std::string popupId;
  PropertiesUpdate propertiesUpdate;
};

// Ends when the popup has finished disappearing; at once when it is not open.
class WaitForClosePopupAction : public AbstractAction {
 public:
  explicit WaitForClosePopupAction(std::string popupId) : popupId(std::move(popupId)) {}

  void Start() override;
  void End() override;

 private:
  void OnPopupClose(UIPopupLayer& layer, const PopupEventArgs& args);

  std::string popupId;
};

// Applies the base panels of an asset, and ends at once.
class SetBasePanelsAction : public AbstractAction {
 public:
  SetBasePanelsAction(std::string id, bool show) : id(std::move(id)), show(show) {}

  void Start() override;

 private:
  std::string id;
  bool show;
};
