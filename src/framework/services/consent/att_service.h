// Reports whether the player allows tracking. No platform we ship on asks, so it is always authorised.
#pragma once

#include <boost/describe/enum.hpp>

#include "framework/services/service.h"

class ILifecycleService;

enum class AttStatus { NOT_DETERMINED, RESTRICTED, DENIED, AUTHORIZED };
BOOST_DESCRIBE_ENUM(AttStatus, NOT_DETERMINED, RESTRICTED, DENIED, AUTHORIZED)

class IAttService : public virtual IService {
 public:
  Event<AttStatus> OnAuthorizationTracked;

  virtual AttStatus GetAuthorizationTrackingStatus() const = 0;
};

class AttService : public AbstractService, public IAttService {
 public:
  explicit AttService(ILifecycleService& lifecycle) : lifecycle(lifecycle) {}

  void OnInit() override;
  void OnDestroy() override;

  AttStatus GetAuthorizationTrackingStatus() const override { return AttStatus::AUTHORIZED; }
  void RequestAuthorizationTracking() {}

 private:
  Routine AwaitAuthorization();

  ILifecycleService& lifecycle;
};
