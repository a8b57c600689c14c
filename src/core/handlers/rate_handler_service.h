// The game's trigger for the store's review prompt. Nothing pulls it yet.
#pragma once

#include "framework/services/rate_service.h"
#include "framework/utils/dbg.h"

class RateHandlerService : public AbstractService {
 public:
  explicit RateHandlerService(IRateService& rateService) : rateService(rateService) {}

  void OnInit() override { Status = ServiceStatus::INITIALIZED; }
  void OnDestroy() override { Status = ServiceStatus::DESTROYED; }

  void TriggerRate() {
    Dbg::Log("Show Native Rate Popup");
    rateService.RequestReview();
  }

 private:
  IRateService& rateService;
};
