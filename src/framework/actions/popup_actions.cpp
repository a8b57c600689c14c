/*
 * Turns popup layer events into the completion of actions. The events are shared by all popups, so
 * the handlers compare popupId, and End unsubscribes before the queue moves on. Setting base
 * panels has nothing to wait for and completes within Start.
 */
#include "framework/actions/popup_actions.h"

#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_frame.h"

void ShowPopupAction::Start() {
  UIControlModule& control = *UIManager::GetModule<UIControlModule>();
  const UIBase* popup = control.popupLayer->Find(popupId);
  // A popup that is shown only takes the new properties, and announces nothing.
  const bool isShown = popup && popup->IsActive() && !popup->IsDisappearing();

  // Subscribed before ShowPopup, so that an event raised inside that call is not missed.
  UIPopupLayer::OnPopupOpened.Add(this, &ShowPopupAction::OnPopupSettled);
  UIPopupLayer::OnPopupClose.Add(this, &ShowPopupAction::OnPopupSettled);
  control.ShowPopup(popupId, propertiesUpdate);
  // isShown was read before ShowPopup could change the state. A popup caught while disappearing
  // counts as not shown, so the action waits for its event.
  if (isShown) CompleteAction();
}

void ShowPopupAction::End() {
  UIPopupLayer::OnPopupOpened.RemoveAll(this);
  UIPopupLayer::OnPopupClose.RemoveAll(this);
}

void ShowPopupAction::OnPopupSettled(UIPopupLayer&, const PopupEventArgs& args) {
  if (args.popupId == popupId) CompleteAction();
}

void WaitForClosePopupAction::Start() {
  // Without this check the action could wait for a close that has already happened.
  if (!UIManager::GetModule<UIControlModule>()->popupLayer->IsActive(popupId)) {
    CompleteAction();
    return;
  }
  UIPopupLayer::OnPopupClose.Add(this, &WaitForClosePopupAction::OnPopupClose);
}

// Also runs when Start completed without subscribing; then there is nothing to remove.
void WaitForClosePopupAction::End() { UIPopupLayer::OnPopupClose.RemoveAll(this); }

void WaitForClosePopupAction::OnPopupClose(UIPopupLayer&, const PopupEventArgs& args) {
  if (args.popupId == popupId) CompleteAction();
}

void SetBasePanelsAction::Start() {
  UIBasePanels::Show(id, show);
  CompleteAction();
}
