/*
 * Adds the framework's own interface parts, which are not tied to one screen of the game: the
 * managing modules, the layers, the transitions and the binders. Binders that the game adds to
 * these are in RegisterKitComponents.
 */
#include "app/components/components.h"
#include "framework/ui/popup_background.h"
#include "framework/ui/structure_binders.h"
#include "framework/ui/transitions.h"
#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_extras.h"
#include "framework/ui/value_binders.h"
#include "framework/utils/list_controller.h"
#include "host/scene/component_registry.h"

void RegisterFrameworkComponents(ComponentRegistry& registry) {
  registry.Add<ListController>();

  registry.Add<UIManager, UICameraModule, UIControlModule, UIPopupQueueModule, UITargetModule, UITarget>();
  registry.Add<UIPanelLayer, UIPopupLayer, UIPopupBackground, UIDarkPopupBackground, UIEventWidget>();
  // UIPanel is a class template, so its default instance is registered under a name given by hand;
  // templates then write UIPanel without the angle brackets.
  registry.AddAs<UIPanel<>>("UIPanel");
  registry.AddAs<UIPopup<>>("UIPopup");
  registry.Add<UIFadeTransition, UIScaleTransition, UISlideTransition, UIAnimationTransition>();

  registry.Add<UITextBinder, UITextColorBinder, UIImageColorBinder, UIImageSpriteBinder, UIImageFillBinder,
               UISliderBinder, UIImageNormalizedFillBinder, UIParticleColorBinder, UIValueChangedBinder,
               UIEulerAngleBinder, UINormalizedPositionBinder>();
  registry.Add<UIStateBinder, UIListBinder, UIViewModelBinder, UIPrefabBinder>();
}
