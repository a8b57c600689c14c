/*
 * Adds the meta screen with its pages and tabs, the panels of the home screen and of a run, and
 * the popups about dungeons.
 */
#include "app/components/components.h"
#include "ui/kit/order_card_list.h"
#include "ui/meta_screen/meta_screen_module.h"
#include "ui/meta_screen/meta_screen_pages.h"
#include "ui/meta_screen/name_input_field_view_model.h"
#include "ui/panels/home_panels.h"
#include "ui/panels/run_panels.h"
#include "ui/popups/dungeon_popups.h"

void RegisterScreenComponents(ComponentRegistry& registry) {
  registry.Add<MetaScreenModule, NavigationTab, MetaScreenPage, MainMetaScreenPage, ShopMetaScreenPage,
               SettingsMetaScreenPage, AreaView, NameInputFieldViewModel>();
  registry.Add<CurrencyPanel, MainPanel, OrdersPanel, UIOrderAnimation, InGamePanel, LevelBottomPanel>();
  // Their header is under ui/popups, yet they are registered here and not in
  // RegisterPopupComponents.
  registry.Add<PausePopup, CompleteDungeonPopup, DungeonUnlockedPopup, DungeonsPopup, DungeonResultsPopup,
               DungeonStartingPopup, PreDungeonPopup>();
}
