/*
 * Chains popups through the popup layer's close event, maps anchor ids to scene objects, and
 * describes the authored events of a widget. A pushed popup waits in the deque until the current
 * one closes; OnPopupClosed then clears the current id and EnqueueNext shows the next that can be
 * found. The chain moves only between Start and Stop, because nothing else listens for the close.
 * Anchors are collected once in Initialize and can be added later through SetId.
 */
#include "framework/ui/ui_extras.h"

#include "framework/ui/new_entry.h"
#include "framework/ui/ui_control_module.h"
#include "framework/utils/dbg.h"
#include "host/draw/camera.h"
#include "host/widgets/ui_rect.h"

void PopupSequence::Start() { UIPopupLayer::OnPopupClose.Add(this, &PopupSequence::OnPopupClosed); }

void PopupSequence::Stop() { UIPopupLayer::OnPopupClose.Remove(this, &PopupSequence::OnPopupClosed); }

void PopupSequence::Push(std::string popupId, PropertiesUpdate propertiesUpdate) {
  popups.push_back({std::move(popupId), std::move(propertiesUpdate)});
  // An empty currentPopupId means that the sequence is idle; otherwise the close of the current
  // popup will reach this entry.
  if (currentPopupId.empty()) EnqueueNext();
}

void PopupSequence::EnqueueNext() {
  UIControlModule& control = *UIManager::GetModule<UIControlModule>();
  while (!popups.empty()) {
    const Data next = std::move(popups.front());
    popups.pop_front();
    // A popup that the scene lacks never closes, and would hold back every one behind it.
    if (!control.popupLayer->Find(next.popupId)) {
      Dbg::LogError("There is no popup \"{}\" to queue", next.popupId);
      continue;
    }

    // The id is set before the show, so that a close or a push made while the popup opens already
    // sees the sequence as busy with it.
    currentPopupId = next.popupId;
    return control.ShowPopup(next.popupId, next.propertiesUpdate);
  }
}

void PopupSequence::OnPopupClosed(UIPopupLayer&, const PopupEventArgs& args) {
  // Other popups may close meanwhile: with "A" current, the close of "B" changes nothing here.
  if (currentPopupId.empty() || currentPopupId != args.popupId) return;
  currentPopupId.clear();
  EnqueueNext();
}

void UITarget::Describe(Description<UITarget>& d) {
  d.Base<SceneComponent>();
  d.Field("id", &UITarget::id);
}

void UITarget::SetId(std::string newId) {
  id = std::move(newId);
  UIManager::GetModule<UITargetModule>()->SetTarget(id, Object());
}

void UITargetModule::Describe(Description<UITargetModule>& d) {
  d.Base<UIModule>();
  d.Field("targetRoot", &UITargetModule::targetRoot);
  d.Field("uiCamera", &UITargetModule::uiCamera);
}

void UITargetModule::Initialize() {
  targetRootRect = targetRoot->GetComponent<UIRect>();
  for (UITarget* target : targetRoot->GetComponentsInChildren<UITarget>(Inactive::Include)) {
    // Targets on inactive objects are included, but one without an id is left out until SetId
    // gives it one.
    if (!target->GetId().empty()) AddNewEntry(targetDict, target->GetId(), target->Object(), target->GetId());
  }
}

Ref<SceneObject> UITargetModule::GetTransform(const std::string& id) const {
  const Ref<SceneObject>* target = FindValue(targetDict, id);
  return target ? *target : nullptr;
}

void UIEventWidget::Describe(Description<UIEventWidget>& d) {
  d.Base<SceneComponent>();
  d.Field("onBeforeAppear", &UIEventWidget::onBeforeAppear);
  d.Field("onAfterAppear", &UIEventWidget::onAfterAppear);
  d.Field("onBeforeDisappear", &UIEventWidget::onBeforeDisappear);
  d.Field("onAfterDisappear", &UIEventWidget::onAfterDisappear);
}

void UIEventWidget::Validate(std::vector<std::string>& problems) const {
  for (const AuthoredEvent* event : {&onBeforeAppear, &onAfterAppear, &onBeforeDisappear, &onAfterDisappear}) {
    event->Validate(problems);
  }
}
