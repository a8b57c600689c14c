// Crash reporting: log lines, non-fatal exceptions and keys go to Crashlytics. Once Firebase is ready
// it counts the exceptions in the log and reports the first of each run.
#pragma once

#include <stdexcept>
#include <string>

#include "framework/services/service.h"
#include "framework/services/vendors/vendor_sdks.h"

class FirebaseService;
class IUserService;
struct LogMessage;

class IErrorReportingService : public virtual IService {
 public:
  using Keys = OrderedMap<std::string, Value>;

  virtual void Log(const std::string& message, const Keys& keys) = 0;
  virtual void Exception(const std::string& exception, const Keys& keys) = 0;
  virtual void Exception(const std::exception& exception, const Keys& keys) = 0;
};

class CrashlyticsService : public AbstractService, public IErrorReportingService {
 public:
  class CustomException : public std::runtime_error, public ITracedError {
   public:
    CustomException(const std::string& message, std::string stackTrace)
        : std::runtime_error(message), stackTrace(std::move(stackTrace)) {}
    const std::string& StackTrace() const override { return stackTrace; }

   private:
    std::string stackTrace;
  };

  CrashlyticsService(FirebaseService& firebaseService, IUserService& userService);

  void OnInit() override { Status = ServiceStatus::INITIALIZED; }
  void OnDestroy() override { Status = ServiceStatus::DESTROYED; }

  void Log(const std::string& message, const Keys& keys) override;
  void Exception(const std::string& exception, const Keys& keys) override;
  void Exception(const std::exception& exception, const Keys& keys) override;

 private:
  void OnFirebaseReady();
  void ApplicationOnLogMessageReceived(const LogMessage& message);
  void SetKeys(const Keys& keys);
  // A member, so that its own frame is named like the reporter's others and left out of the trace even
  // where the compiler keeps it apart from its caller.
  static std::string CallerStackTrace();

  IUserService& userService;
  std::shared_ptr<ICrashlyticsSdk> sdk = VendorSdks::Current().crashlytics;
  int noOfExceptions = 0;
};
