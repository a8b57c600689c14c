// Tells the player, and the crash reporter, when the save could not be written: one report and one
// message a failed write. The game does not register it yet, so a failed write there stays quiet.
#pragma once

#include <exception>
#include <string>

#include "base/collections.h"
#include "base/reflect.h"
#include "framework/services/service.h"

class DatabaseService;
class IErrorReportingService;

class DatabaseHandlerService : public AbstractService {
 public:
  DatabaseHandlerService(DatabaseService& databaseService, IErrorReportingService& errorReportingService)
      : databaseService(databaseService), errorReportingService(errorReportingService) {}

  void OnInit() override;
  void OnDestroy() override;

  void OnFailedToSaveGame(const std::exception& error, const std::string& errorText,
                          const OrderedMap<std::string, Value>& data);

 private:
  // The class itself, not an interface: the event is its own.
  DatabaseService& databaseService;
  IErrorReportingService& errorReportingService;
};
