// Routines are coroutines that the loop steps. The first step runs inside the start call; an error
// ends the routine and is logged. Take arguments by value, and capture nothing in a lambda coroutine.
//
//   Routine Door::Open(float delay) {
//     co_await Wait::Seconds(delay);
//     while (Swing()) co_await Wait::NextFrame();
//     co_await Creak();  // Another routine: it ends with this one, and its error is raised here.
//   }
//   opening = StartRoutine(Open(0.5f));  // In a SceneComponent.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "base/event.h"
#include "base/lifetime.h"

struct RoutineState;

// Names a started routine. Dropping the handle lets the routine run on. Awaiting it waits for its end.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> started) : state(std::move(started)) {}

  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  // The routine takes no further step. One that stops itself runs on to its next wait.
  void Stop() const;

 private:
  friend class Routine;
  std::shared_ptr<RoutineState> state;
};

struct Wait {
  enum class Kind { NextFrame, Seconds, RealSeconds, EndOfFrame, NextStep, Routine };

  static Wait NextFrame() { return {Kind::NextFrame}; }
  // Scaled seconds. Even 0 waits for a later frame.
  static Wait Seconds(double seconds) { return {Kind::Seconds, seconds}; }
  static Wait RealSeconds(double seconds) { return {Kind::RealSeconds, seconds}; }
  static Wait EndOfFrame() { return {Kind::EndOfFrame}; }
  static Wait NextStep() { return {Kind::NextStep}; }

  Kind kind = Kind::NextFrame;
  double seconds = 0;
};

// A routine that has not been started yet.
class [[nodiscard]] Routine {
 public:
  class Awaiter {
   public:
    Awaiter(RoutineState& waiting, Wait wait);
    Awaiter(RoutineState& waiting, std::shared_ptr<RoutineState> awaited, bool ownsAwaited);
    Awaiter(Awaiter&&) = default;
    ~Awaiter();

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const;

   private:
    RoutineState* waiting;
    Wait wait;
    std::shared_ptr<RoutineState> awaited;
    bool ownsAwaited = false;
  };

  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    Awaiter await_transform(Wait wait) { return {*state, wait}; }
    Awaiter await_transform(const RoutineHandle& other) { return {*state, other.state, false}; }
    Awaiter await_transform(Routine inner);

    RoutineState* state = nullptr;
  };

  Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, nullptr)) {}
  Routine& operator=(Routine other) noexcept {
    std::swap(frame, other.frame);
    return *this;
  }
  ~Routine() {
    if (frame) frame.destroy();
  }

  // Runs the first step. The routine ends with its owner. Scene components use StartRoutine.
  RoutineHandle Start(Lifetime owner) &&;
  // The same in two halves, for a starter that must hold the handle during the first step.
  RoutineHandle Prepare(Lifetime owner) &&;
  static void RunFirstStep(const RoutineHandle& prepared);

 private:
  explicit Routine(std::coroutine_handle<promise_type> created) : frame(created) {}

  std::coroutine_handle<promise_type> frame;
};

// A routine that waits and then calls.
Routine CallAfter(Wait wait, Callback call);

// For the loop.
namespace Routines {
void RunFrame();
void RunStep();
void RunEndOfFrame();
void StopAll();
}  // namespace Routines
