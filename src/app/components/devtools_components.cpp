/*
 * Adds the components of the console, the quick access menu, the snapshot windows and the debug
 * overlay to the registry. It makes no test for `--dev`; StartDeveloperTools starts the tools
 * themselves.
 */
#include "app/components/components.h"
#include "devtools/console/console_view.h"
#include "devtools/debug_overlay.h"
#include "devtools/profile_tool_popup.h"
#include "devtools/snapshot/zarn_snapshot.h"

void RegisterDevtoolsComponents(ComponentRegistry& registry) {
  registry.Add<ZarnConsoleTrigger, ZarnConsoleView, AutoCompleteElement, AutoCompleteLayoutView>();
  registry.Add<QuickAccessMenuView, QuickAccessCategoryView, QuickAccessMethodView, UIListController>();
  registry.Add<ChooseSnapshotWriterWindow, SnapshotWriterButton, SnapshotErrorOccuredWindow>();
  registry.Add<DebugOverlay, ProfileToolGenericPopup, GenericButton>();
}
