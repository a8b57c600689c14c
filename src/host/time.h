// The clocks. Game time is scaled, and stands still at time scale 0; unscaled time runs whenever
// frames do. In tests and the playtest tool all of them, the calendar too, follow the frames.
#pragma once

#include <cstdint>

#include "base/date_time.h"

namespace Time {

// Scaled seconds since the last frame; inside a fixed step, the step.
float Delta();
float UnscaledDelta();
float FixedDelta();
void SetFixedDelta(float seconds);
float Scale();
void SetScale(float scale);

// Scaled seconds since the start; inside a fixed step, that step's moment.
double Now();
double UnscaledNow();
// Seconds since the start, time spent paused included.
double RealtimeSinceStart();
DateTime UtcNow();
DateTime LocalNow();

int FrameCount();
// How many fixed steps have begun.
int64_t StepCount();
bool IsInStep();
// How far the frame lies past the last step, from 0 to 1.
float StepFraction();

int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

}  // namespace Time
