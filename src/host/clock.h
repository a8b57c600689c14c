// The state behind host/time.h. Only the loop moves it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "base/date_time.h"

struct Clock {
  static Clock& Current();

  void BeginFrame(double realSeconds);
  // Begins the next fixed step, when one is due.
  bool BeginStep();
  void EndStep() { isInStep = false; }

  float scale = 1;
  float fixedDelta = 0.02f;
  float delta = 0;
  float unscaledDelta = 0;
  double now = 0;
  double unscaledNow = 0;
  double stepTime = 0;
  int frameCount = 0;
  int64_t stepCount = 0;
  bool isInStep = false;
  int targetFrameRate = 60;

  // A virtual clock starts at this moment and counts `virtualSeconds` from it.
  std::optional<DateTime> virtualStart;
  double virtualSeconds = 0;
  std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
};
