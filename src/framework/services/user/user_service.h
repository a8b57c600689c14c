// The player's anonymous identity: an id made once on the device, the install date, and whether this
// start counts as a new install.
#pragma once

#include <string>

#include "base/date_time.h"
#include "framework/services/service.h"

class IAnalyticsService;
class ICorePersistenceService;

class IUserService : public virtual IService {
 public:
  // True for every start until the player's consent has been saved.
  virtual bool IsNewInstall() const = 0;
  virtual std::string GetUserId() = 0;
  virtual void SetUserId(const std::string& id) = 0;
  // In the device's local time.
  virtual DateTime GetInstallTime() const = 0;
};

class UserService : public AbstractService, public IUserService {
 public:
  static constexpr const char* USER_ID_KEY = "user_id_key";
  static constexpr const char* GDPR_IS_ACCEPTED = "is_accepted";
  static constexpr const char* INSTALL_DATE = "install_date";

  UserService(ICorePersistenceService& corePersistence, IAnalyticsService& analyticsService);

  void OnInit() override;
  void OnDestroy() override;

  bool IsNewInstall() const override { return isNewInstall; }
  std::string GetUserId() override;
  void SetUserId(const std::string& id) override;
  DateTime GetInstallTime() const override { return installDate; }

 private:
  void GenerateUserId();
  void AddPayloads();

  ICorePersistenceService& corePersistence;
  IAnalyticsService& analyticsService;
  bool isNewInstall = false;
  std::string userId;
  DateTime installDate;
};
