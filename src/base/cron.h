// A schedule in the five-field cron form (minute, hour, day of month, month, day of week), evaluated in UTC. A field is
// a list of values, ranges and steps; months and weekdays may be named. When both day fields are restricted, a day that
// meets either counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"

class CronExpression {
 public:
  // A schedule that never occurs.
  CronExpression() = default;
  // Throws std::invalid_argument.
  static CronExpression FromText(std::string_view text);
  std::string ToText() const { return text; }

  // The first scheduled minute strictly later than the given UTC time.
  std::optional<DateTime> GetNextOccurrence(DateTime after) const;

  bool operator==(const CronExpression&) const = default;

 private:
  bool OccursOn(DateTime day) const;

  std::string text;
  // One bit for each value that the field allows.
  uint64_t minutes = 0;
  uint64_t hours = 0;
  uint64_t daysOfMonth = 0;
  uint64_t months = 0;
  uint64_t daysOfWeek = 0;
  bool eitherDayCounts = false;
};
