/*
 * Turns seconds into text for screens and converts between dates and seconds since 1970. Both
 * formatters first pass their input through Duration, which makes any double fit a TimeSpan, and
 * then read its fields.
 */
#include "framework/utils/time_helper.h"

#include <fmt/format.h>

#include <cmath>

#include "base/math.h"
#include "base/text.h"

namespace {

// A broken timer must not take its screen down with it.
TimeSpan Duration(double seconds) {
  // A whole number of seconds whose ticks still fit 64 bits. Infinities are clamped to it too, but
  // NaN would pass through a clamp, so it becomes zero.
  constexpr double kLongest = INT64_MAX / TimeSpan::kTicksPerSecond;
  return std::isnan(seconds) ? TimeSpan() : TimeSpan::FromSeconds(Clamp(seconds, -kLongest, kLongest));
}

}  // namespace

namespace TimeHelper {

DateTime EpochStart() { return DateTime(1970, 1, 1); }

std::string FormatTime(double seconds) {
  const TimeSpan time = Duration(seconds);
  if (time.TotalMinutes() < 1) return fmt::format("{:02}", std::abs(time.Seconds()));
  if (time.TotalHours() < 1) return fmt::format("{:02}:{:02}", time.Minutes(), time.Seconds());
  if (time.TotalDays() < 1) return fmt::format("{:02}:{:02}:{:02}", time.Hours(), time.Minutes(), time.Seconds());
  return fmt::format("{}:{:02}:{:02}:{:02}", time.Days(), time.Hours(), time.Minutes(), time.Seconds());
}

std::string FormatTimeChars(double seconds, bool showDays, int detailDepth) {
  const TimeSpan time = Duration(seconds);
  std::string text;
  // A unit of zero is skipped without using up depth: 3605 seconds at depth 2 give "1h 5s".
  const auto append = [&](int amount, char unit) {
    if (detailDepth <= 0 || amount <= 0) return;
    text += fmt::format("{}{} ", amount, unit);
    --detailDepth;
  };
  if (showDays) append(time.Days(), 'd');
  // Without a days field the days are folded into the hours: 90000 seconds give "25h".
  append(showDays ? time.Hours() : time.Days() * 24 + time.Hours(), 'h');
  append(time.Minutes(), 'm');
  append(time.Seconds(), 's');
  return Text::TrimEnd(text);
}

// Rounds down, not towards zero, so going from 0.5 to -0.5 counts as a change.
bool IsSecondChanged(float oldValue, float newValue) { return FloorToInt(oldValue) != FloorToInt(newValue); }

bool IsSecondChanged(double oldValue, double newValue) {
  // Compares as doubles, since a large count of seconds may not fit an int.
  return std::abs(std::floor(newValue) - std::floor(oldValue)) >= 1;
}

DateTime FromEpoch(int64_t epoch) { return DateTime::FromUnixSeconds(epoch).WithKind(EpochStart().Kind()); }

int64_t ToEpoch(DateTime time) {
  return Clamp<int64_t>((time - EpochStart()).Ticks() / TimeSpan::kTicksPerSecond, INT32_MIN, INT32_MAX);
}

}  // namespace TimeHelper
