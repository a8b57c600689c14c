/*
 * Looks up registered frames and applies shows and hides to the shown panels and the popup stack.
 * Each change of the stack recomputes the panel layout from the base panels and the wishes of the
 * open popups, and passes it to the panel layer, which hides and shows the difference. A frame
 * leaves its list only in the callback of its Hide, so one that is disappearing still counts. The
 * popup layer needs Initialize first, as it takes its panel layer there.
 */
#include "framework/ui/ui_layers.h"

#include <nlohmann/json.hpp>
#include <ranges>

#include "framework/ui/new_entry.h"
#include "framework/ui/popup_background.h"
#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_frame.h"

namespace {

// The update gets a fresh copy of the defaults, and whatever it returns is the record used, even
// if that is another object or null.
UIPropertiesPtr PropertiesFor(const UIBase& frame, const PropertiesUpdate& update) {
  return update ? update(frame.GetDefaultPropertyClone()) : frame.GetDefaultPropertyClone();
}

// The first entry with the priority wins; without one the parent is null.
template <class Entry, class Priority>
SceneObject* ParentFor(const std::vector<Entry>& priorities, Priority priority) {
  const auto entry = std::ranges::find(priorities, priority, &Entry::priority);
  return entry == priorities.end() ? nullptr : entry->transform.Get();
}

IUIPopup& AsPopup(const Ref<UIBase>& frame) { return dynamic_cast<IUIPopup&>(*frame); }

}  // namespace

PropertiesUpdate OverriddenPanelData::ToUpdate(const UIPanelLayer& layer) {
  const UIBase* panel = layer.Find(id);
  // The authored text can be read only by the panel, which knows the class of its record. It is
  // parsed once, when the panel is first found, and then kept.
  if (panel && !properties && authoredProperties) properties = panel->ReadProperties(*authoredProperties);
  // The update ignores the defaults it is given, since ReadProperties has already laid the text
  // over them.
  return [record = properties](const UIPropertiesPtr&) { return record; };
}

void OverriddenPanelData::ReadJson(const Json& json, JsonContext& context) {
  ::ReadJson(json.at("id"), id, context);
  if (json.contains("properties") && !json["properties"].is_null()) authoredProperties = DumpJson(json["properties"]);
}

void IUILayer::Register(UIBase& element) {
  AddNewEntry(idMap, element.ID(), element, element.ID());
  // The key is the frame's most derived class, so a lookup by one of its base classes does not
  // find it.
  AddNewEntry(typeMap, std::type_index(typeid(element)), element, element.GetType().name);
}

UIBase* IUILayer::Find(const std::string& id) const {
  const Ref<UIBase>* frame = FindValue(idMap, id);
  return frame ? frame->Get() : nullptr;
}

UIBase* IUILayer::Find(const std::type_info& frameClass) const {
  const Ref<UIBase>* frame = FindValue(typeMap, frameClass);
  return frame ? frame->Get() : nullptr;
}

void IUILayer::Show(const std::string& id, const PropertiesUpdate& update) {
  if (UIBase* frame = Find(id)) ShowFrame(*frame, update);
}

void IUILayer::Hide(const std::string& id) {
  if (UIBase* frame = Find(id)) HideFrame(*frame);
}

void UIPanelLayer::Describe(Description<UIPanelLayer>& d) {
  d.Base<SceneComponent>();
  d.Field("priorities", &UIPanelLayer::priorities);
}

void UIPanelLayer::SetPanels(const PanelSet& panels) {
  // Hiding can erase from activeList, so the loop walks a copy, newest first. With A, B and C
  // shown and a set of B and D, it hides C, then A, and then shows B and D.
  const std::vector<PanelListItem> shown = activeList;
  for (const PanelListItem& item : std::views::reverse(shown)) {
    if (!panels.count(item.panel->ID())) HideFrame(*item.panel);
  }
  for (const auto& [id, update] : panels) Show(id, update);
}

void UIPanelLayer::SetBasePanels(PanelSet panels, bool showImmediately) {
  basePanels = std::move(panels);
  if (showImmediately) ShowBasePanels();
}

UIPanelPriority UIPanelLayer::GetPanelPriority(const IUIProperties* properties) {
  // The cast gives null for a null record or one of another class, and both then get the Default
  // priority.
  const auto* panelProperties = dynamic_cast<const UIPanelProperties*>(properties);
  return panelProperties ? panelProperties->priority : UIPanelPriority::Default;
}

SceneObject* UIPanelLayer::GetPanelPriorityTransform(UIPanelPriority priority) const {
  return ParentFor(priorities, priority);
}

void UIPanelLayer::ShowFrame(UIBase& panel, const PropertiesUpdate& update) {
  const UIPropertiesPtr properties = PropertiesFor(panel, update);
  const UIPanelPriority priority = GetPanelPriority(properties.get());
  panel.SetParent(GetPanelPriorityTransform(priority), -1);
  panel.Show(properties, {});

  // A panel shown again during its disappear is still listed, and must not be added twice.
  const bool isListed =
      std::ranges::any_of(activeList, [&](const PanelListItem& item) { return item.panel == &panel; });
  if (!isListed) activeList.push_back({panel, static_cast<int>(priority)});
}

void UIPanelLayer::HideFrame(UIBase& panel) {
  // A panel that is already hidden never runs this callback, so nothing is erased.
  panel.Hide(
      [this, &panel] { std::erase_if(activeList, [&](const PanelListItem& item) { return item.panel == &panel; }); });
}

void UIPopupLayer::Describe(Description<UIPopupLayer>& d) {
  d.Base<SceneComponent>();
  d.Field("priorities", &UIPopupLayer::priorities);
  d.Field("background", &UIPopupLayer::background);
}

void UIPopupLayer::Initialize(UIControlModule& manager) { panelLayer = manager.panelLayer; }

void UIPopupLayer::HideAll() {
  const std::vector<PopupQueueItem> open = queue;
  for (const PopupQueueItem& item : std::views::reverse(open)) {
    // Closing one popup may have closed others of the copied list, so each is checked against the
    // live stack.
    if (IsActive(item.popup->ID())) HideFrame(*item.popup);
  }
}

void UIPopupLayer::HideTopPopup() {
  if (!queue.empty()) HideFrame(*queue.back().popup);
}

bool UIPopupLayer::IsActive(const std::string& id) const {
  return std::ranges::any_of(queue, [&](const PopupQueueItem& item) { return item.popup->ID() == id; });
}

UIPopupPriority UIPopupLayer::GetPopupPriority(const IUIProperties* properties) {
  const auto* popupProperties = dynamic_cast<const UIPopupProperties*>(properties);
  return popupProperties ? popupProperties->priority : UIPopupPriority::Default;
}

SceneObject* UIPopupLayer::GetPopupPriorityTransform(UIPopupPriority priority) const {
  return ParentFor(priorities, priority);
}

PanelSet UIPopupLayer::GetCurrentPanelLayout() const {
  // Popups are applied from bottom to top. With base panels A and B, an Overlay with B and C gives
  // A, B and C, with B using the popup's record; an Override with D above it leaves only D.
  PanelSet layout = panelLayer->BasePanelIds();
  for (const PopupQueueItem& item : queue) {
    PopupPanelData* wishes = item.properties->panelData.get();
    if (!wishes) continue;

    switch (wishes->type) {
      case PopupPanelType::None: continue;
      case PopupPanelType::Overlay: break;
      case PopupPanelType::Override: layout.clear(); break;
      default: throw std::out_of_range("Unknown panel type of " + item.popup->ID());
    }
    for (OverriddenPanelData& row : wishes->panels) layout[row.id] = row.ToUpdate(*panelLayer);
  }
  return layout;
}

void UIPopupLayer::UpdateDarkBackground() {
  // The search runs from the top of the stack down, so the shade serves the topmost popup that
  // wants a background.
  const auto item = std::find_if(queue.rbegin(), queue.rend(),
                                 [](const PopupQueueItem& open) { return open.properties->background; });
  if (item == queue.rend()) return background->Hide();

  SceneObject& shade = background->Object();
  shade.SetParent(GetPopupPriorityTransform(item->properties->priority), Keep::WorldPlacement);
  // Moving the shade to the front first makes the popup's index count it. With siblings P, popup,
  // shade, the order becomes shade, P, popup; the popup is at 2, so the shade goes to 1, right
  // beneath it. Without this step the popup would be at 1 and the shade would land at 0, under P.
  shade.SetAsFirstSibling();
  shade.SetSiblingIndex(item->popup->Instance().SiblingIndex() - 1);

  const std::string id = item->popup->ID();
  const bool closesPopup = item->properties->closeOnBackgroundClicked && !id.empty();
  background->Show(closesPopup ? [this, id] { Hide(id); } : Callback());
}

void UIPopupLayer::ShowFrame(UIBase& popup, const PropertiesUpdate& update) {
  // Showing the popup that is already on top does not take its focus away.
  if (!queue.empty() && queue.back().popup != &popup) AsPopup(queue.back().popup).LoseFocus();

  const auto properties = CastProperties<UIPopupProperties>(PropertiesFor(popup, update));
  popup.SetParent(GetPopupPriorityTransform(Require(properties, "A popup's properties record").priority), -1);
  // Removing before pushing keeps one entry per popup and brings an open one to the top: showing A
  // on a stack of A, B gives B, A. The push must precede OpenPopupPanels, which reads the stack.
  RemoveFromStack(popup);
  queue.push_back({popup, properties});
  OpenPopupPanels();
  popup.Show(properties, [this, &popup] { OnPopupOpened.Raise(*this, {popup.ID()}); });
  UpdateDarkBackground();
  OnPopupOpen.Raise(*this, {popup.ID()});
}

void UIPopupLayer::HideFrame(UIBase& popup) {
  OnPopupBeforeClose.Raise(*this, {popup.ID()});
  // Hide does not call back for a popup that is not active, so OnHidden and OnPopupClose do not
  // follow in that case.
  popup.Hide([this, &popup] { OnHidden(popup); });
}

void UIPopupLayer::OnHidden(UIBase& popup) {
  // This has to be read before the removal. In a stack of A, B, closing B gives the focus to A,
  // while closing A leaves B as it was.
  const bool wasOnTop = !queue.empty() && queue.back().popup == &popup;
  RemoveFromStack(popup);
  if (wasOnTop && !queue.empty()) AsPopup(queue.back().popup).Focus();
  OpenPopupPanels();
  UpdateDarkBackground();
  // The event comes last because a listener may open another popup within it, as PopupSequence
  // does, and that show changes the same stack.
  OnPopupClose.Raise(*this, {popup.ID()});
}

void UIPopupLayer::RemoveFromStack(const UIBase& popup) {
  std::erase_if(queue, [&](const PopupQueueItem& item) { return item.popup == &popup; });
}
