// The clock that game code reads. It is the device's own: it asks no server and counts as synchronised.
#pragma once

#include "base/date_time.h"
#include "framework/services/service.h"

class ILifecycleService;

enum class TimeStatus { NotSynced, Syncing, Synced };

class ITimeService : public virtual IService {
 public:
  Event<TimeStatus> OnTimeStatusChanged;

  // Local time.
  virtual DateTime Now() const = 0;
  virtual DateTime UtcNow() const = 0;
  // Scaled seconds since the last frame; inside a fixed step, the step.
  virtual float DeltaTime() const = 0;
  virtual bool IsTimeSynced() const = 0;
  virtual void Reset() = 0;
};

class TimeService : public AbstractService, public ITimeService {
 public:
  explicit TimeService(ILifecycleService&) {}

  void OnInit() override;
  void OnDestroy() override;

  DateTime Now() const override;
  DateTime UtcNow() const override;
  float DeltaTime() const override;
  bool IsTimeSynced() const override { return true; }
  void Reset() override {}
};
