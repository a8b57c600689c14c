// Asks the store to show its review prompt. A refusal goes unnoticed.
#pragma once

#include "framework/services/service.h"
#include "host/routine.h"

class ILifecycleService;

class IRateService : public virtual IService {
 public:
  virtual void RequestReview() = 0;
};

class RateService : public AbstractService, public IRateService {
 public:
  explicit RateService(ILifecycleService& lifecycle) : lifecycle(lifecycle) {}

  void OnInit() override { Status = ServiceStatus::INITIALIZED; }
  void OnDestroy() override { Status = ServiceStatus::DESTROYED; }

  void RequestReview() override;

 private:
  static Routine RunReviewFlow();

  ILifecycleService& lifecycle;
};
