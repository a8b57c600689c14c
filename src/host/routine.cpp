/*
 * Runs coroutines as the loop steps them. Starting one moves its coroutine frame into a shared
 * state, lists that state in the process's scheduler and resumes it at once. Each `co_await` that
 * suspends records on the state what it waits for, and the passes for frame, step and end of frame
 * resume the states whose wait is over. A routine that finishes resumes those awaiting it
 * directly, within the same call. Ending only marks the state and frees its frame; a later pass
 * drops it from the list.
 */
#include "host/routine.h"

#include <vector>

#include "base/process_state.h"
#include "host/log.h"
#include "host/time.h"

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  ~RoutineState() { Release(); }

  void Release() {
    // The handle is cleared before the frame is destroyed, so a destructor in the frame that leads
    // back here finds nothing left to destroy.
    if (frame) std::exchange(frame, nullptr).destroy();
  }

  std::coroutine_handle<Routine::promise_type> frame;
  Lifetime owner;
  bool hasEnded = false;
  bool isExecuting = false;
  // An inner routine hands its error to the one that awaits it.
  bool isInner = false;
  std::exception_ptr error;

  Wait::Kind waitsFor = Wait::Kind::NextFrame;
  int waitingSinceFrame = 0;
  int64_t waitingSinceStep = 0;
  double dueAt = 0;
  // Strong towards the awaited routine and weak towards the waiters, so that the two never keep
  // each other alive.
  std::shared_ptr<RoutineState> awaited;
  std::vector<std::weak_ptr<RoutineState>> waiters;
};

namespace {

using State = std::shared_ptr<RoutineState>;

struct Scheduler {
  std::vector<State> routines;
};

bool IsRunning(const RoutineState& state) { return !state.hasEnded && state.owner.IsAlive(); }

void End(RoutineState& state) {
  state.hasEnded = true;
  state.awaited.reset();
  // A frame cannot be destroyed while it executes: a routine that stops itself is released by
  // `Resume`, once it has suspended.
  if (!state.isExecuting) state.Release();
}

// Taken by value, so that the state outlives the step even if the scheduler's list lets go of it
// meanwhile.
void Resume(State state) {
  state->awaited.reset();
  state->isExecuting = true;
  state->frame.resume();
  state->isExecuting = false;

  // Read before `End`, which destroys the frame. A routine that was stopped rather than finished
  // wakes no waiters here; the next frame pass that finds it ended does.
  const bool hasFinished = state->frame.done();
  if (hasFinished || state->hasEnded) End(*state);
  if (!hasFinished) return;

  if (state->error && !state->isInner) Log::Guard([&] { std::rethrow_exception(state->error); });
  for (const auto& weakWaiter : std::exchange(state->waiters, {})) {
    const State waiter = weakWaiter.lock();
    // A waiter may have stopped or moved on to another wait since it signed up.
    if (waiter && IsRunning(*waiter) && waiter->awaited == state) Resume(waiter);
  }
}

bool IsDueThisFrame(const RoutineState& state) {
  // A wait begun in this frame cannot end in this frame's pass, so even zero seconds take until a
  // later one.
  if (state.waitingSinceFrame == Time::FrameCount()) return false;
  switch (state.waitsFor) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::Seconds: return Time::Now() >= state.dueAt;
    case Wait::Kind::RealSeconds: return Time::UnscaledNow() >= state.dueAt;
    case Wait::Kind::Routine: return !IsRunning(*state.awaited);
    default: return false;
  }
}

// Only the routines that are due when the pass begins take part in it.
template <class IsDue>
void ResumeDue(IsDue isDue) {
  std::vector<State>& routines = ProcessState<Scheduler>().routines;
  std::vector<State> due;
  for (size_t i = 0; i < routines.size(); ++i) {
    // Copied, and indexed afresh, because `End` runs destructors that may start routines and so
    // grow the list.
    const State state = routines[i];
    if (!IsRunning(*state)) {
      End(*state);
    } else if (isDue(*state)) {
      due.push_back(state);
    }
  }
  std::erase_if(routines, [](const State& state) { return state->hasEnded; });

  for (const State& state : due) {
    // Asked again, since a routine earlier in the pass may have stopped this one or already
    // resumed it into a new wait.
    if (IsRunning(*state) && isDue(*state)) Resume(state);
  }
}

}  // namespace

bool RoutineHandle::IsRunning() const { return state && ::IsRunning(*state); }

void RoutineHandle::Stop() const {
  // The copy keeps the state alive while its frame is destroyed, as that frame may hold this very
  // handle.
  if (const State kept = state) End(*kept);
}

Routine::Awaiter::Awaiter(RoutineState& waiter, Wait condition) : waiting(&waiter), wait(condition) {}

Routine::Awaiter::Awaiter(RoutineState& waiter, State other, bool ownsOther)
    : waiting(&waiter), wait{Wait::Kind::Routine}, awaited(std::move(other)), ownsAwaited(ownsOther) {}

Routine::Awaiter::~Awaiter() {
  // Runs when the await is over, or when the outer frame is destroyed: stopping a routine thereby
  // stops the inner one it awaits.
  if (awaited && ownsAwaited) End(*awaited);
}

bool Routine::Awaiter::await_ready() const {
  // Passes straight on only when the awaited routine has ended or the handle is empty. A stopped
  // waiter always suspends, which is what holds it at its next wait.
  return wait.kind == Wait::Kind::Routine && IsRunning(*waiting) && (!awaited || !IsRunning(*awaited));
}

void Routine::Awaiter::await_suspend(std::coroutine_handle<>) const {
  waiting->waitsFor = wait.kind;
  waiting->waitingSinceFrame = Time::FrameCount();
  waiting->waitingSinceStep = Time::StepCount();
  // Half a second awaited at time 10 is due at 10.5, on the scaled or the unscaled clock. Other
  // kinds never read this.
  waiting->dueAt = wait.seconds + (wait.kind == Wait::Kind::RealSeconds ? Time::UnscaledNow() : Time::Now());
  waiting->awaited = awaited;
  if (awaited) awaited->waiters.push_back(waiting->weak_from_this());
}

void Routine::Awaiter::await_resume() const {
  if (ownsAwaited && awaited->error) std::rethrow_exception(awaited->error);
}

void Routine::promise_type::unhandled_exception() { state->error = std::current_exception(); }

Routine::Awaiter Routine::promise_type::await_transform(Routine inner) {
  const RoutineHandle handle = std::move(inner).Prepare(state->owner);
  // Set before the first step, so that an error in that step is left for `await_resume` to raise
  // instead of being logged.
  handle.state->isInner = true;
  if (IsRunning(*state)) RunFirstStep(handle);
  return {*state, handle.state, true};
}

RoutineHandle Routine::Prepare(Lifetime owner) && {
  const auto state = std::make_shared<RoutineState>();
  state->frame = std::exchange(frame, nullptr);
  // Must be set before the first resume, because every `co_await` in the routine reaches its state
  // through the promise.
  state->frame.promise().state = state.get();
  state->owner = std::move(owner);
  return RoutineHandle(state);
}

void Routine::RunFirstStep(const RoutineHandle& prepared) {
  if (!prepared.IsRunning()) return;
  ProcessState<Scheduler>().routines.push_back(prepared.state);
  Resume(prepared.state);
}

RoutineHandle Routine::Start(Lifetime owner) && {
  const RoutineHandle handle = std::move(*this).Prepare(std::move(owner));
  RunFirstStep(handle);
  return handle;
}

Routine CallAfter(Wait wait, Callback call) {
  co_await wait;
  CallIfSet(call);
}

void Routines::RunFrame() { ResumeDue(IsDueThisFrame); }

void Routines::RunStep() {
  ResumeDue([](const RoutineState& state) {
    // A wait begun in step 7 is passed over while the count is still 7, and resumed at 8.
    return state.waitsFor == Wait::Kind::NextStep && state.waitingSinceStep != Time::StepCount();
  });
}

void Routines::RunEndOfFrame() {
  // Needs no count: a routine that waits for the end of the frame again during this pass is not
  // among those already gathered.
  ResumeDue([](const RoutineState& state) { return state.waitsFor == Wait::Kind::EndOfFrame; });
}

void Routines::StopAll() {
  for (const State& state : std::exchange(ProcessState<Scheduler>().routines, {})) End(*state);
}
