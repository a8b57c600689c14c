// The two layers that hold the frames. The panel layer keeps the set of shown panels. The popup layer
// keeps the open popups as a stack, with the dark background beneath the topmost that wants one and
// the panels that they ask for.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "base/collections.h"
#include "base/event.h"
#include "base/process_state.h"
#include "framework/ui/ui_properties.h"
#include "host/scene/scene_object.h"

class UIBase;
class UIControlModule;
class UIPopupBackground;

// Finds frames by id or by class. One that is not found is neither shown nor hidden.
class IUILayer {
 public:
  virtual void Initialize(UIControlModule& manager) = 0;
  void Register(UIBase& element);
  UIBase* Find(const std::string& id) const;

  void Show(const std::string& id, const PropertiesUpdate& update = {});
  void Hide(const std::string& id);
  template <class T>
  void Show(const PropertiesUpdate& update = {}) {
    if (UIBase* frame = Find(typeid(T))) ShowFrame(*frame, update);
  }
  template <class T>
  void Hide() {
    if (UIBase* frame = Find(typeid(T))) HideFrame(*frame);
  }

 protected:
  ~IUILayer() = default;

  virtual void ShowFrame(UIBase& frame, const PropertiesUpdate& update) = 0;
  virtual void HideFrame(UIBase& frame) = 0;

 private:
  UIBase* Find(const std::type_info& frameClass) const;

  OrderedMap<std::string, Ref<UIBase>> idMap;
  OrderedMap<std::type_index, Ref<UIBase>> typeMap;
};

struct UIPanelPriorityData {
  UIPanelPriority priority = UIPanelPriority::Default;
  Ref<SceneObject> transform;
};
BOOST_DESCRIBE_STRUCT(UIPanelPriorityData, (), (priority, transform))

class UIPanelLayer : public SceneComponent, public IUILayer {
 public:
  static void Describe(Description<UIPanelLayer>& d);

  void Initialize(UIControlModule&) override {}
  void HideAll() { SetPanels({}); }
  // Makes the shown panels equal to the set. One that stays takes its new record without a transition.
  void SetPanels(const PanelSet& panels);
  void SetBasePanels(PanelSet panels, bool showImmediately);
  void ShowBasePanels() { SetPanels(BasePanelIds()); }
  PanelSet BasePanelIds() const { return basePanels; }

  static UIPanelPriority GetPanelPriority(const IUIProperties* properties);
  SceneObject* GetPanelPriorityTransform(UIPanelPriority priority) const;

 private:
  struct PanelListItem {
    Ref<UIBase> panel;
    int priority;
  };

  void ShowFrame(UIBase& panel, const PropertiesUpdate& update) override;
  void HideFrame(UIBase& panel) override;

  std::vector<UIPanelPriorityData> priorities;
  std::vector<PanelListItem> activeList;
  PanelSet basePanels;
};

struct UIPopupPriorityData {
  UIPopupPriority priority = UIPopupPriority::Default;
  Ref<SceneObject> transform;
};
BOOST_DESCRIBE_STRUCT(UIPopupPriorityData, (), (priority, transform))

struct PopupEventArgs {
  std::string popupId;
};

class UIPopupLayer : public SceneComponent, public IUILayer {
 public:
  using PopupEvent = Event<UIPopupLayer&, const PopupEventArgs&>;

  // At the end of every open, also of a popup that was open already.
  static inline ProcessStatic<PopupEvent> OnPopupOpen;
  // When the appear has ended.
  static inline ProcessStatic<PopupEvent> OnPopupOpened;
  // At the start of every close, also of a popup that is not open.
  static inline ProcessStatic<PopupEvent> OnPopupBeforeClose;
  // When the disappear has ended and the stack, the panels and the background are up to date.
  static inline ProcessStatic<PopupEvent> OnPopupClose;

  static void Describe(Description<UIPopupLayer>& d);

  void Initialize(UIControlModule& manager) override;
  void HideAll();
  void HideTopPopup();
  // A popup counts until its disappear has ended.
  bool IsActive(const std::string& id) const;
  bool HasActivePopup() const { return !queue.empty(); }

  static UIPopupPriority GetPopupPriority(const IUIProperties* properties);
  SceneObject* GetPopupPriorityTransform(UIPopupPriority priority) const;
  PanelSet GetCurrentPanelLayout() const;
  void OpenPopupPanels() { panelLayer->SetPanels(GetCurrentPanelLayout()); }
  void UpdateDarkBackground();

 private:
  struct PopupQueueItem {
    Ref<UIBase> popup;
    std::shared_ptr<UIPopupProperties> properties;
  };

  void ShowFrame(UIBase& popup, const PropertiesUpdate& update) override;
  void HideFrame(UIBase& popup) override;
  void OnHidden(UIBase& popup);
  void RemoveFromStack(const UIBase& popup);

  std::vector<UIPopupPriorityData> priorities;
  Ref<UIPopupBackground> background;
  // The last one is on top.
  std::vector<PopupQueueItem> queue;
  Ref<UIPanelLayer> panelLayer;
};
