// A properties record says how a frame is to be shown this time. Each show starts from a fresh copy
// of the frame's authored defaults, which the caller may change. A frame's own record derives from
// one of the two here and lists its fields, so that binders can read "Properties.<field>":
//   struct ShopPopupProperties : UIPopupProperties { std::string category; };
//   BOOST_DESCRIBE_STRUCT(ShopPopupProperties, (UIPopupProperties), (category))
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/collections.h"
#include "base/reflect.h"

class UIPanelLayer;

struct IUIProperties {
  virtual ~IUIProperties() = default;
};

using UIPropertiesPtr = std::shared_ptr<IUIProperties>;
// Takes the copy of the defaults and returns the record to show. May be absent.
using PropertiesUpdate = std::function<UIPropertiesPtr(UIPropertiesPtr)>;
// Panel ids, each with the update to show it with.
using PanelSet = OrderedMap<std::string, PropertiesUpdate>;

enum class UIPanelPriority { Default, Top };
BOOST_DESCRIBE_ENUM(UIPanelPriority, Default, Top)

struct UIPanelProperties : IUIProperties {
  UIPanelPriority priority = UIPanelPriority::Default;
};
BOOST_DESCRIBE_STRUCT(UIPanelProperties, (), (priority))

// A panel that a screen or popup asks for: {"id": "currency_panel", "properties": {"priority": "Top"}}.
// The authored members are laid over that panel's defaults; without "properties" it gets no record.
class OverriddenPanelData {
 public:
  // Always hands out the row's one record, never a copy.
  PropertiesUpdate ToUpdate(const UIPanelLayer& layer);
  void ReadJson(const Json& json, JsonContext& context);

  std::string id;
  UIPropertiesPtr properties;

 private:
  std::optional<std::string> authoredProperties;
};

enum class PopupPanelType {
  None,
  // The popup's panels join those below it.
  Overlay,
  // The popup's panels replace those below it.
  Override,
};
BOOST_DESCRIBE_ENUM(PopupPanelType, None, Overlay, Override)

struct PopupPanelData {
  PopupPanelType type = PopupPanelType::None;
  std::vector<OverriddenPanelData> panels;
};
BOOST_DESCRIBE_STRUCT(PopupPanelData, (), (type, panels))

enum class UIPopupPriority { Default, Top };
BOOST_DESCRIBE_ENUM(UIPopupPriority, Default, Top)

struct UIPopupProperties : IUIProperties {
  UIPopupPriority priority = UIPopupPriority::Default;
  std::shared_ptr<PopupPanelData> panelData;
  bool background = true;
  bool closeOnBackgroundClicked = true;
};
BOOST_DESCRIBE_STRUCT(UIPopupProperties, (), (priority, panelData, background, closeOnBackgroundClicked))

// Throws when the record is of another class.
template <class T>
std::shared_ptr<T> CastProperties(const UIPropertiesPtr& properties) {
  return properties ? std::shared_ptr<T>(properties, &dynamic_cast<T&>(*properties)) : nullptr;
}

// An update that changes the copy of the defaults in place.
template <class T>
PropertiesUpdate UpdateProperties(std::function<void(T&)> change) {
  return [change = std::move(change)](UIPropertiesPtr properties) {
    if (change) change(Require(CastProperties<T>(properties), "A properties record"));
    return properties;
  };
}
