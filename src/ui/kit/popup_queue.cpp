#include "ui/kit/popup_queue.h"

#include "framework/ui/ui_control_module.h"

PopupQueue::PopupQueue() { UIPopupLayer::OnPopupClose.Add(this, &PopupQueue::OnPopupClosed); }

void PopupQueue::Push(std::string popupId, PropertiesUpdate propertiesUpdate) {
  popups.push_back({std::move(popupId), std::move(propertiesUpdate)});
  if (currentPopupId.empty()) EnqueueNext();
}

void PopupQueue::EnqueueNext() {
  if (popups.empty()) return;

  const Data next = std::move(popups.front());
  popups.pop_front();
  currentPopupId = next.popupId;
  UIManager::GetModule<UIControlModule>()->ShowPopup(next.popupId, next.propertiesUpdate);
}

void PopupQueue::OnPopupClosed(UIPopupLayer&, const PopupEventArgs& e) {
  if (currentPopupId.empty() || currentPopupId != e.popupId) return;

  currentPopupId.clear();
  EnqueueNext();
}
