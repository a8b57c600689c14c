/*
 * Popups wait in a list and are shown one at a time: a push starts one if none is current, and the
 * popup layer's close event starts the next. An empty currentPopupId means that the queue is idle.
 */
#include "ui/kit/popup_queue.h"

#include "framework/ui/ui_control_module.h"
#include "framework/utils/dbg.h"

PopupQueue::PopupQueue() { UIPopupLayer::OnPopupClose.Add(this, &PopupQueue::OnPopupClosed); }

void PopupQueue::Push(std::string popupId, PropertiesUpdate propertiesUpdate) {
  popups.push_back({std::move(popupId), std::move(propertiesUpdate)});
  if (currentPopupId.empty()) EnqueueNext();
}

void PopupQueue::EnqueueNext() {
  UIControlModule& control = *UIManager::GetModule<UIControlModule>();
  while (!popups.empty()) {
    const Data next = std::move(popups.front());
    popups.pop_front();
    // A popup that the scene lacks never closes, and would hold back every one behind it.
    if (!control.popupLayer->Find(next.popupId)) {
      Dbg::LogError("There is no popup \"{}\" to queue", next.popupId);
      continue;
    }

    // Set before the popup is shown, so that a close raised during ShowPopup is still recognised.
    currentPopupId = next.popupId;
    return control.ShowPopup(next.popupId, next.propertiesUpdate);
  }
}

void PopupQueue::OnPopupClosed(UIPopupLayer&, const PopupEventArgs& e) {
  if (currentPopupId.empty() || currentPopupId != e.popupId) return;

  currentPopupId.clear();
  EnqueueNext();
}
