/*
 * Turns the database's event for a failed save into an error report and a popup, listening from
 * OnInit until OnDestroy.
 */
#include "ui/popups/database_handler_service.h"

#include "framework/persistence/database_service.h"
#include "framework/services/crashlytics_service.h"
#include "ui/kit/ui_views.h"

void DatabaseHandlerService::OnInit() {
  databaseService.FailedToSaveGame.AddUnique(this, &DatabaseHandlerService::OnFailedToSaveGame);
  Status = ServiceStatus::INITIALIZED;
}

void DatabaseHandlerService::OnDestroy() {
  // The event belongs to the database service, which this class only refers to, so the handler
  // must be taken off before this object goes away.
  databaseService.FailedToSaveGame.Remove(this, &DatabaseHandlerService::OnFailedToSaveGame);
  Status = ServiceStatus::DESTROYED;
}

void DatabaseHandlerService::OnFailedToSaveGame(const std::exception& error, const std::string& errorText,
                                                const OrderedMap<std::string, Value>& data) {
  errorReportingService.Exception(error, data);
  // The error text is captured by reference and is only sure to exist during this call, so the
  // popup has to be filled in before it ends.
  UIViews::Popup::Generic.Show([&errorText](GenericPopupProperties& popup) {
    popup.title = "Failed to Save Game";
    popup.text =
        "Something went wrong while trying to save your game!\nPlease ensure your device has enough space before "
        "continuing playing. If not, you might lose progress.\n" +
        errorText;
    popup.buttonText = "Got it";
  });
}
