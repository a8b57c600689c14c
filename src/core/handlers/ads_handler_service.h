// The seat of an advertising network. The game has none, and does not build this service.
#pragma once

#include <functional>
#include <string>

#include "framework/services/service.h"

class AdsHandlerService : public AbstractService {
 public:
  void OnInit() override { Status = ServiceStatus::INITIALIZED; }
  void OnDestroy() override {}

  // There is no ad to show, so `onFinished` is never called.
  void ShowRewarded(std::function<void(bool)> /*onFinished*/, const std::string& /*type*/) {}

  bool isInitialized = false;
};
