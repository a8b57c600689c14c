/*
 * Sorts the frames found under the module's object into the popup or panel layer, and loads base
 * panel sets from assets. Initialize has to run before a frame can be shown, since the layers find
 * only registered frames. A base set goes from its path through Load to LoadBasePanels, which
 * hands it to the panel layer.
 */
#include "framework/ui/ui_control_module.h"

#include <fmt/format.h>

#include <set>

#include "base/process_state.h"
#include "framework/ui/new_entry.h"
#include "framework/ui/ui_frame.h"
#include "host/assets.h"
#include "host/log.h"

namespace {

struct MissingBasePanels {
  std::set<std::string> paths;
};

}  // namespace

void UIControlModule::Describe(Description<UIControlModule>& d) {
  d.Base<UIModule>();
  d.Field("panelLayer", &UIControlModule::panelLayer);
  d.Field("popupLayer", &UIControlModule::popupLayer);
}

void UIControlModule::Initialize() {
  if (isInitialized) return Log::Warning("UIManager is already initialized.");

  popupLayer->Initialize(*this);
  for (UIBase* frame : Object().GetComponentsInChildren<UIBase>(Inactive::Include)) {
    if (dynamic_cast<IUIPopup*>(frame)) {
      // Registering comes first, so the frame can already be found by id when its own
      // OnInitialized hook runs.
      popupLayer->Register(*frame);
      frame->Initialize(*this);
    } else if (dynamic_cast<IUIPanel*>(frame)) {
      panelLayer->Register(*frame);
      frame->Initialize(*this);
    }
  }
  isInitialized = true;
}

std::shared_ptr<UIBasePanels> UIBasePanels::Load(const std::string& path) {
  // This is a reference into the cache, so the assignment below fills the entry; a failed load
  // leaves it null and the next call tries again.
  std::shared_ptr<UIBasePanels>& asset = ProcessState<OrderedMap<std::string, std::shared_ptr<UIBasePanels>>>()[path];
  if (!asset) asset = Assets::Load<UIBasePanels>(path);
  return asset;
}

void UIBasePanels::Show(const std::string& path, bool showImmediately) {
  if (const std::shared_ptr<UIBasePanels> asset = Load(path)) return asset->LoadBasePanels(showImmediately);
  if (ProcessState<MissingBasePanels>().paths.insert(path).second) {
    Log::Error(fmt::format("The panel base {}.json is missing", path));
  }
}

void UIBasePanels::LoadBasePanels(bool showImmediately) {
  UIControlModule& control = *UIManager::GetModule<UIControlModule>();
  PanelSet set;
  // ToUpdate stores the parsed record in the row, which the cached asset owns, so later loads
  // reuse that record.
  for (OverriddenPanelData& row : panels) AddNewEntry(set, row.id, row.ToUpdate(*control.panelLayer), row.id);
  control.SetBasePanels(std::move(set), showImmediately);
}
