/*
 * Keeps the game's time in one shared Clock, which the Time functions read and set. BeginFrame
 * moves `now` on once a frame; each BeginStep that returns true then brings `stepTime` one fixed
 * step closer to it. While `isInStep` is set, Delta and Now answer with the step's time instead of
 * the frame's.
 */
#include "host/time.h"

#include <algorithm>
#include <stdexcept>

#include "base/math.h"
#include "base/process_state.h"
#include "host/clock.h"

namespace {

// After a stall the game slows down rather than run every missed step at once.
constexpr double kLongestFrame = 1.0 / 3;
// Bounds the steps a frame can ask for: at scale 1, the longest frame holds about 3,333 of these.
constexpr float kShortestStep = 0.0001f;

}  // namespace

Clock& Clock::Current() { return ProcessState<Clock>(); }

void Clock::BeginFrame(double realSeconds) {
  const double seconds = std::min(realSeconds, kLongestFrame);
  ++frameCount;
  // Takes the uncut time: after a stall of 2 seconds this grows by 2, `unscaledNow` by only a
  // third.
  virtualSeconds += realSeconds;
  unscaledDelta = static_cast<float>(seconds);
  unscaledNow += seconds;
  delta = unscaledDelta * scale;
  now += seconds * scale;
}

bool Clock::BeginStep() {
  // With steps of 0.02 and `now` at 0.05, steps end at 0.02 and 0.04; the third would reach 0.06
  // and must wait.
  if (scale == 0 || stepTime + fixedDelta > now) return false;
  stepTime += fixedDelta;
  ++stepCount;
  isInStep = true;
  return true;
}

float Time::Delta() { return IsInStep() ? FixedDelta() : Clock::Current().delta; }
float Time::UnscaledDelta() { return Clock::Current().unscaledDelta; }
float Time::FixedDelta() { return Clock::Current().fixedDelta; }
float Time::Scale() { return Clock::Current().scale; }
double Time::Now() { return IsInStep() ? Clock::Current().stepTime : Clock::Current().now; }
double Time::UnscaledNow() { return Clock::Current().unscaledNow; }
int Time::FrameCount() { return Clock::Current().frameCount; }
int64_t Time::StepCount() { return Clock::Current().stepCount; }
bool Time::IsInStep() { return Clock::Current().isInStep; }
int Time::TargetFrameRate() { return Clock::Current().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { Clock::Current().targetFrameRate = framesPerSecond; }

void Time::SetFixedDelta(float seconds) {
  // NaN passes every `<=` test as false, so it needs the check for finiteness.
  if (!std::isfinite(seconds) || seconds <= 0) throw std::invalid_argument("The fixed step must be above 0");
  Clock::Current().fixedDelta = std::max(seconds, kShortestStep);
}

void Time::SetScale(float scale) {
  constexpr float kFastest = 100;
  if (!std::isfinite(scale) || scale < 0) throw std::invalid_argument("The time scale must be 0 or more");
  Clock::Current().scale = std::min(scale, kFastest);
}

float Time::StepFraction() {
  const Clock& clock = Clock::Current();
  // Subtracted as doubles before narrowing, since a float of many hours is too coarse for parts of
  // a step. In the example at BeginStep, 0.01 left of 0.02 gives 0.5.
  return Clamp01(static_cast<float>(clock.now - clock.stepTime) / clock.fixedDelta);
}

double Time::RealtimeSinceStart() {
  const Clock& clock = Clock::Current();
  // Virtual time moves only in BeginFrame, so repeated calls within a frame agree.
  if (clock.virtualStart) return clock.virtualSeconds;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - clock.realStart).count();
}

DateTime Time::UtcNow() {
  const Clock& clock = Clock::Current();
  if (clock.virtualStart) return clock.virtualStart->WithKind(DateTimeKind::Utc).AddSeconds(clock.virtualSeconds);

  using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::kTicksPerSecond>>;
  // The system clock can be set back, so differences between two results may be negative;
  // RealtimeSinceStart uses the steady clock.
  const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime::UnixEpoch() + TimeSpan::FromTicks(sinceEpoch.count());
}

DateTime Time::LocalNow() { return UtcNow().ToLocalTime(); }
