// A frame is one screen: a panel (a band of the screen) or a popup (a window above the panels). It
// is a view model, plays its own transitions, and tells its widgets of each step of its life. Its
// object needs a CanvasGroup.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "framework/ui/ui_properties.h"
#include "framework/ui/view_model.h"

class ITransition;
class TransitionController;
class UIBase;
class UIControlModule;

// A component inside a frame that follows the frame's life.
class IUIWidget {
 public:
  virtual void OnRegistered(UIBase& /*frame*/) {}
  virtual void OnPropertiesSet(UIBase& /*frame*/, IUIProperties* /*properties*/) {}
  virtual void OnBeforeAppear(UIBase& /*frame*/, IUIProperties* /*properties*/) {}
  virtual void OnAfterAppear(UIBase& /*frame*/, IUIProperties* /*properties*/) {}
  virtual void OnBeforeDisappear(UIBase& /*frame*/, IUIProperties* /*properties*/) {}
  virtual void OnAfterDisappear(UIBase& /*frame*/, IUIProperties* /*properties*/) {}
  virtual void OnUnregistered(UIBase& /*frame*/) {}

 protected:
  ~IUIWidget() = default;
};

// All of a frame that does not depend on the class of its properties.
class UIBase : public AViewModel {
 public:
  static void Describe(Description<UIBase>& d);
  // What a binder puts before the name of a field of the properties.
  static constexpr std::string_view kPropertiesPrefix = "Properties.";

  UIBase();
  ~UIBase() override;

  const std::string& ID() const { return id; }
  SceneObject& Instance() const { return Object(); }
  // From the start of an appear to the end of the following disappear.
  bool IsActive() const { return isActive; }
  bool IsDisappearing() const { return isActiveButWillChange; }

  virtual void Initialize(UIControlModule& controlModule);
  // Showing a shown frame only sets its properties, and hiding a hidden one does nothing. Neither calls back.
  virtual void Show(UIPropertiesPtr newProperties, Callback onShowed);
  virtual void Hide(Callback onHide);
  // An index of 0 or less makes it the last child.
  virtual void SetParent(SceneObject* transform, int index);

  virtual UIPropertiesPtr GetDefaultPropertyClone() const = 0;
  // A copy of the defaults with the members of the JSON text laid over it.
  virtual UIPropertiesPtr ReadProperties(std::string_view jsonText) const = 0;
  virtual const Type& PropertiesType() const = 0;
  // The current record as its own class; null before the first show.
  void* PropertiesAddress() const { return dynamic_cast<void*>(properties.get()); }

  void RegisterTransition(ITransition& transition);
  void UnregisterTransition(ITransition& transition);
  void RegisterWidget(IUIWidget& widget);
  void UnregisterWidget(IUIWidget& widget);

  void Validate(std::vector<std::string>& problems) const override;

 protected:
  virtual void OnInitialized() {}
  virtual void OnPropertiesSet() {}
  virtual void OnBeforeAppear() {}
  virtual void OnAfterAppear() {}
  virtual void OnAfterEnabled() {}
  virtual void OnBeforeDisappear() {}
  virtual void OnAfterDisappear() {}

  void HideAsPopup();

  UIPropertiesPtr properties;
  Ref<UIControlModule> manager;

 private:
  void TellWidgets(void (IUIWidget::*step)(UIBase&, IUIProperties*));
  TransitionController& Transitions() const;

  std::string id;
  bool isActive = false;
  bool isActiveButWillChange = false;
  std::unique_ptr<TransitionController> transitionController;
  std::vector<Ref<IUIWidget>> widgets;
};

template <class T>
class UIFrame : public UIBase {
 public:
  static void Describe(Description<UIFrame>& d) {
    d.template Base<UIBase>();
    d.Field("defaultProperties", &UIFrame::defaultProperties);
  }

  void Show(UIPropertiesPtr newProperties, Callback onShowed) override {
    UIBase::Show(CastProperties<T>(newProperties), std::move(onShowed));
  }
  UIPropertiesPtr GetDefaultPropertyClone() const override { return std::make_shared<T>(defaultProperties); }
  UIPropertiesPtr ReadProperties(std::string_view jsonText) const override {
    const auto record = std::make_shared<T>(defaultProperties);
    ReadJsonText(jsonText, TypeOf<T>(), record.get(), /*isStrict=*/true);
    return record;
  }
  const Type& PropertiesType() const override { return TypeOf<T>(); }

  bool HasProperties() const { return properties != nullptr; }
  // The record of the current or last show. Throws when there is none.
  T& Properties() const { return static_cast<T&>(Require(properties, "The frame's properties record")); }

 protected:
  T defaultProperties;
};

class IUIPanel {};

template <class T = UIPanelProperties>
class UIPanel : public UIFrame<T>, public IUIPanel {
 public:
  void SetParent(SceneObject* transform, int /*index*/) override {
    this->Object().SetParent(transform, Keep::WorldPlacement);
  }
};

class IUIPopup {
 public:
  virtual void LoseFocus() = 0;
  virtual void Focus() = 0;

 protected:
  ~IUIPopup() = default;
};

template <class T = UIPopupProperties>
class UIPopup : public UIFrame<T>, public IUIPopup {
 public:
  static void Describe(Description<UIPopup>& d) {
    d.template Base<UIFrame<T>>();
    d.Handler("Close", &UIPopup::Close);
  }

  void LoseFocus() override { OnFocusLost(); }
  void Focus() override { OnFocus(); }
  void Close() { this->HideAsPopup(); }

 protected:
  virtual void OnFocus() {}
  virtual void OnFocusLost() {}
};
