/*
 * Drives a frame through its life: set up hidden, given a record, shown, and hidden again. Show
 * and Hide run the frame's hooks, tell the widgets, and leave the end of each step to a callback
 * of the transition controller. Two flags hold the state: isActive lasts until the disappear ends,
 * and isActiveButWillChange marks the disappear itself. Initialize must come before both, since it
 * builds the controller that they need.
 */
#include "framework/ui/ui_frame.h"

#include "framework/ui/transitions.h"
#include "framework/ui/ui_control_module.h"
#include "host/widgets/canvas.h"

void UIBase::Describe(Description<UIBase>& d) {
  d.Base<AViewModel>();
  d.Field("id", &UIBase::id);
}

UIBase::UIBase() = default;
UIBase::~UIBase() = default;

void UIBase::Initialize(UIControlModule& controlModule) {
  manager = controlModule;
  Object().SetActive(false);
  OnInitialized();
  // The controller must exist before the widgets register, because a widget may add a transition
  // from OnRegistered, and Transitions() requires it.
  transitionController = std::make_unique<TransitionController>(Object());
  for (IUIWidget* widget : Object().GetComponentsInChildren<IUIWidget>(Inactive::Include)) RegisterWidget(*widget);
}

void UIBase::Show(UIPropertiesPtr newProperties, Callback onShowed) {
  properties = std::move(newProperties);
  OnPropertiesSet();
  // Only members that the record's own class declares are announced: its field category goes out
  // as "Properties.category", while members of a base class are skipped.
  for (const Member& field : PropertiesType().members) {
    if (!field.isInherited) OnPropertyChanged(std::string(kPropertiesPrefix) + field.name);
  }
  TellWidgets(&IUIWidget::OnPropertiesSet);
  // A frame that is still disappearing passes this check and goes through a full appear again.
  if (isActive && !isActiveButWillChange) return;

  isActive = true;
  isActiveButWillChange = false;
  OnBeforeAppear();
  TellWidgets(&IUIWidget::OnBeforeAppear);
  Object().SetActive(true);
  OnAfterEnabled();
  // A hook may have hidden the frame again; an appear now would cancel that.
  if (!isActive || isActiveButWillChange) return;

  Transitions().AnimateAppear([this, onShowed] {
    OnAfterAppear();
    TellWidgets(&IUIWidget::OnAfterAppear);
    CallIfSet(onShowed);
  });
}

void UIBase::Hide(Callback onHide) {
  if (!isActive) return;

  TellWidgets(&IUIWidget::OnBeforeDisappear);
  OnBeforeDisappear();
  isActiveButWillChange = true;
  Transitions().AnimateDisappear([this, onHide] {
    Object().SetActive(false);
    TellWidgets(&IUIWidget::OnAfterDisappear);
    OnAfterDisappear();
    // Both flags are cleared before onHide runs, so a callback that shows the frame again gets a
    // full appear and not just new properties.
    isActive = false;
    isActiveButWillChange = false;
    CallIfSet(onHide);
  });
}

void UIBase::SetParent(SceneObject* transform, int index) {
  Object().SetParent(transform, Keep::WorldPlacement);
  index <= 0 ? Object().SetAsLastSibling() : Object().SetSiblingIndex(index);
}

void UIBase::RegisterTransition(ITransition& transition) { Transitions().RegisterTransition(transition); }

void UIBase::UnregisterTransition(ITransition& transition) { Transitions().UnregisterTransition(transition); }

void UIBase::RegisterWidget(IUIWidget& widget) {
  widgets.push_back(widget);
  widget.OnRegistered(*this);
}

void UIBase::UnregisterWidget(IUIWidget& widget) {
  std::erase(widgets, &widget);
  widget.OnUnregistered(*this);
}

void UIBase::Validate(std::vector<std::string>& problems) const {
  if (!GetComponent<CanvasGroup>()) problems.emplace_back("a frame needs a CanvasGroup");
}

void UIBase::HideAsPopup() { manager->HidePopup(id); }

void UIBase::TellWidgets(void (IUIWidget::*step)(UIBase&, IUIProperties*)) {
  // The loop walks a copy, so a widget may register or unregister others during the step without
  // breaking the iteration; entries that are null are skipped.
  for (IUIWidget* widget : std::vector(widgets)) {
    if (widget) (widget->*step)(*this, properties.get());
  }
}

TransitionController& UIBase::Transitions() const {
  return Require(transitionController, "The frame's initialisation");
}
