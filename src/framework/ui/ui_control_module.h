// The module under which every frame lives, and the one entry for showing and hiding frames. An id
// or class that no frame carries does nothing.
#pragma once

#include <string>

#include "framework/ui/ui_layers.h"
#include "framework/ui/ui_manager.h"

class UIControlModule : public UIModule {
 public:
  static void Describe(Description<UIControlModule>& d);

  void Initialize() override;
  void Destroy() override {}

  void ShowPopup(const std::string& id, const PropertiesUpdate& update = {}) { popupLayer->Show(id, update); }
  void HidePopup(const std::string& id) { popupLayer->Hide(id); }
  void ShowPanel(const std::string& id, const PropertiesUpdate& update = {}) { panelLayer->Show(id, update); }
  void HidePanel(const std::string& id) { panelLayer->Hide(id); }

  template <class T>
  void ShowPopup(const PropertiesUpdate& update = {}) {
    popupLayer->Show<T>(update);
  }
  template <class T>
  void HidePopup() {
    popupLayer->Hide<T>();
  }
  template <class T>
  void ShowPanel(const PropertiesUpdate& update = {}) {
    panelLayer->Show<T>(update);
  }
  template <class T>
  void HidePanel() {
    panelLayer->Hide<T>();
  }

  void SetBasePanels(PanelSet panels, bool showImmediately) {
    panelLayer->SetBasePanels(std::move(panels), showImmediately);
  }
  void SetPanels(const PanelSet& panels) { panelLayer->SetPanels(panels); }
  void HideAllPanels() { panelLayer->HideAll(); }
  void HideAllPopups() { popupLayer->HideAll(); }
  void HideTopPopup() { popupLayer->HideTopPopup(); }

  Ref<UIPanelLayer> panelLayer;
  Ref<UIPopupLayer> popupLayer;

 private:
  bool isInitialized = false;
};

// A frame's id together with the class of its properties:
//   UIViews::Popup::Shop.Show([](ShopPopupProperties& properties) { properties.category = "gold"; });
class UIShortcut {
 public:
  constexpr explicit UIShortcut(const char* frameId) : id(frameId) {}

  std::string ID() const { return id; }
  operator std::string() const { return id; }

 private:
  const char* id;
};

template <class T>
class UIPopupShortcut : public UIShortcut {
 public:
  using UIShortcut::UIShortcut;

  void Show() const { UIManager::GetModule<UIControlModule>()->ShowPopup(ID()); }
  void Show(std::function<void(T&)> update) const {
    UIManager::GetModule<UIControlModule>()->ShowPopup(ID(), UpdateProperties<T>(std::move(update)));
  }
  void Hide() const { UIManager::GetModule<UIControlModule>()->HidePopup(ID()); }
};

template <class T>
class UIPanelShortcut : public UIShortcut {
 public:
  using UIShortcut::UIShortcut;

  void Show() const { UIManager::GetModule<UIControlModule>()->ShowPanel(ID()); }
  void Show(std::function<void(T&)> update) const {
    UIManager::GetModule<UIControlModule>()->ShowPanel(ID(), UpdateProperties<T>(std::move(update)));
  }
  void Hide() const { UIManager::GetModule<UIControlModule>()->HidePanel(ID()); }
};

// The panels that a screen shows while no popup asks for others. An asset under "PanelBases/".
struct UIBasePanels {
  // Null when there is no such asset. A path gives the same object for the whole run.
  static std::shared_ptr<UIBasePanels> Load(const std::string& path);
  // Shows the base panels of the asset at the path. Without it the panels stay as they are, and the
  // first time the run asks, an error names the file.
  static void Show(const std::string& path, bool showImmediately);

  void LoadBasePanels(bool showImmediately);

  std::vector<OverriddenPanelData> panels;
};
BOOST_DESCRIBE_STRUCT(UIBasePanels, (), (panels))
