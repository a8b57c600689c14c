/*
 * Listens to the forced update service and answers with a popup whose closing leads to the store
 * page. The subscription lasts from OnInit to OnDestroy.
 */
#include "ui/forced_update_handler_service.h"

#include <fmt/format.h>

#include "framework/services/backend/backend_settings.h"
#include "framework/utils/dbg.h"
#include "host/device.h"
#include "host/host.h"
#include "ui/kit/ui_views.h"

void ForcedUpdateHandlerService::OnInit() {
  forcedUpdate.OnForceToUpdate.Add(this, &ForcedUpdateHandlerService::OnForceToUpdate);
  Status = ServiceStatus::INITIALIZED;
}

void ForcedUpdateHandlerService::OnDestroy() {
  forcedUpdate.OnForceToUpdate.Remove(this, &ForcedUpdateHandlerService::OnForceToUpdate);
  Status = ServiceStatus::DESTROYED;
}

void ForcedUpdateHandlerService::OnForceToUpdate(const DottedVersion& minVersion) {
  // minVersion is captured by value, so the callback doesn't depend on the caller's reference. The
  // last line of the text pairs the running version with the required one, such as 1.2/1.4.
  UIViews::Popup::Generic.Show([minVersion](GenericPopupProperties& popup) {
    popup.title = "Update required";
    popup.text =
        fmt::format("There is a new update!\nPlease update your game to the latest version.<size=65%>\n\n{}/{}",
                    Application::Version(), minVersion.ToText());
    popup.buttonText = "OK";
    popup.onBeforeDisappear = OpenStorePage;
  });
}

void ForcedUpdateHandlerService::OpenStorePage() {
  Dbg::Log("Quiting the application...");
  // Without backend settings there is no address, and nothing is opened.
  if (const BackendSettings* settings = BackendSettings::Instance()) Device::OpenUrl(settings->storeUrl);
}
