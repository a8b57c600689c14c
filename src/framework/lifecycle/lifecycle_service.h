// How code that is no scene component hears of frames, steps, pause, focus and quit, and runs
// routines and delayed calls. A listener is given as `{this, &Class::Method}`, and is held once.
#pragma once

#include "framework/services/service.h"

class LifecycleController;

class ILifecycleService : public virtual IService {
 public:
  // True means paused.
  virtual void AddPauseListener(Handler<bool> listener) = 0;
  virtual void RemovePauseListener(Handler<bool> listener) = 0;
  // True means focused.
  virtual void AddFocusListener(Handler<bool> listener) = 0;
  virtual void RemoveFocusListener(Handler<bool> listener) = 0;
  virtual void AddUpdateListener(Handler<> listener) = 0;
  virtual void RemoveUpdateListener(Handler<> listener) = 0;
  virtual void AddFixedUpdateListener(Handler<> listener) = 0;
  virtual void RemoveFixedUpdateListener(Handler<> listener) = 0;
  virtual void AddApplicationQuitListener(Handler<> listener) = 0;
  virtual void RemoveApplicationQuitListener(Handler<> listener) = 0;

  // The routine's first step runs inside the call. It ends with the service at the latest.
  virtual RoutineHandle AttachRoutine(Routine routine) = 0;
  virtual void KillRoutine(const RoutineHandle& routine) = 0;

  // After so many scaled seconds, and never inside the call. An action given with its receiver,
  // `{this, [this] { ... }}`, is dropped when the receiver is gone by then.
  virtual void DelayedCall(float seconds, Handler<> action) = 0;
  // After so many ends of frame, rounded up; inside the call for none.
  virtual void DelayedCallByFrame(float frames, Handler<> action) = 0;
};

class LifecycleService : public AbstractService, public ILifecycleService {
 public:
  LifecycleService();

  void OnInit() override;
  void OnDestroy() override;

  void AddPauseListener(Handler<bool> listener) override;
  void RemovePauseListener(Handler<bool> listener) override;
  void AddFocusListener(Handler<bool> listener) override;
  void RemoveFocusListener(Handler<bool> listener) override;
  void AddUpdateListener(Handler<> listener) override;
  void RemoveUpdateListener(Handler<> listener) override;
  void AddFixedUpdateListener(Handler<> listener) override;
  void RemoveFixedUpdateListener(Handler<> listener) override;
  void AddApplicationQuitListener(Handler<> listener) override;
  void RemoveApplicationQuitListener(Handler<> listener) override;
  RoutineHandle AttachRoutine(Routine routine) override;
  void KillRoutine(const RoutineHandle& routine) override;
  void DelayedCall(float seconds, Handler<> action) override;
  void DelayedCallByFrame(float frames, Handler<> action) override;

 private:
  Ref<LifecycleController> controller;
};
