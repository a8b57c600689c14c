/*
 * Turns each of the five fields into a bit mask of allowed values, then finds the next occurrence
 * by walking forward over days and, on a matching day, over minutes. ReadField unites the items of
 * a comma list, ReadItem expands one range or step, and ReadValue resolves a name or number; what
 * they cannot read is thrown by Reject.
 */
#include "base/cron.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/text.h"

namespace {

struct Field {
  int min;
  int max;
  // Names for the values from `min` upward.
  std::string_view names;
};

constexpr Field kMinute{0, 59};
constexpr Field kHour{0, 23};
constexpr Field kDayOfMonth{1, 31};
constexpr Field kMonth{1, 12, "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC"};
// Both 0 and 7 are Sunday.
constexpr Field kDayOfWeek{0, 7, "SUN MON TUE WED THU FRI SAT"};

// The rarest date, 29 February, can be eight years away.
constexpr int kLongestGapInDays = 8 * 366;
constexpr int kMinutesPerDay = 24 * 60;

bool Allows(uint64_t values, int value) { return (values >> value) & 1; }
bool IsWildcard(std::string_view text) { return text.starts_with('*') || text.starts_with('?'); }

[[noreturn]] void Reject(std::string_view text) {
  throw std::invalid_argument(fmt::format("\"{}\" is not valid in a cron expression", text));
}

// Names are tried first, counting up from the field's minimum: MAR is the third month name, so it
// gives 1 + 2 = 3.
int ReadValue(std::string_view text, const Field& field) {
  int value = field.min;
  for (const std::string& name : Text::SplitWords(field.names)) {
    if (Text::EqualsIgnoreCase(name, text)) return value;
    ++value;
  }
  const auto number = Text::ParseInt(text);
  if (!number || *number < field.min || *number > field.max) Reject(text);
  return *number;
}

uint64_t ReadItem(std::string_view item, const Field& field) {
  const auto rangeAndStep = Text::Split(item, '/');
  const auto ends = Text::Split(rangeAndStep[0], '-');
  const bool hasStep = rangeAndStep.size() > 1;
  // A step that is not a number becomes 0 and is rejected by the check below.
  const int step = hasStep ? Text::ParseInt(rangeAndStep[1]).value_or(0) : 1;
  if (rangeAndStep.size() > 2 || ends.size() > 2 || step < 1 || step > field.max) Reject(item);

  int first = field.min;
  int last = field.max;
  if (rangeAndStep[0] != "*" && rangeAndStep[0] != "?") {
    first = ReadValue(ends.front(), field);
    // A single value with a step keeps the field's end as its last: 5/15 in the minutes gives 5,
    // 20, 35 and 50, while a plain 5 gives only 5.
    if (ends.size() > 1 || !hasStep) last = ReadValue(ends.back(), field);
  }

  // A range such as 22-2 wraps around.
  const int period = &field == &kDayOfWeek ? 7 : field.max - field.min + 1;
  if (last < first) last += period;
  uint64_t values = 0;
  // Taking the remainder relative to the minimum also works for fields that start at 1: the months
  // 11-2 run from 11 to 14 and set 11, 12, 1 and 2. Weekday 7 lands on bit 0.
  for (int value = first; value <= last; value += step) values |= 1ull << (field.min + (value - field.min) % period);
  return values;
}

uint64_t ReadField(std::string_view text, const Field& field) {
  uint64_t values = 0;
  for (const std::string& item : Text::Split(text, ',')) values |= ReadItem(item, field);
  return values;
}

}  // namespace

CronExpression CronExpression::FromText(std::string_view text) {
  const auto fields = Text::SplitWords(text);
  if (fields.size() != 5)
    throw std::invalid_argument(fmt::format("The cron expression \"{}\" needs five fields", text));

  CronExpression schedule;
  schedule.text = text;
  schedule.minutes = ReadField(fields[0], kMinute);
  schedule.hours = ReadField(fields[1], kHour);
  schedule.daysOfMonth = ReadField(fields[2], kDayOfMonth);
  schedule.months = ReadField(fields[3], kMonth);
  schedule.daysOfWeek = ReadField(fields[4], kDayOfWeek);
  schedule.eitherDayCounts = !IsWildcard(fields[2]) && !IsWildcard(fields[4]);
  return schedule;
}

std::optional<DateTime> CronExpression::GetNextOccurrence(DateTime after) const {
  DateTime day = after.Date().WithKind(DateTimeKind::Utc);
  // Seconds are dropped and one minute added, so both 10:30:00 and 10:30:45 start the search at
  // 10:31.
  int minute = after.Hour() * 60 + after.Minute() + 1;
  // The bound ends the search for a date that never comes, such as 30 February.
  for (int walked = 0; walked <= kLongestGapInDays; ++walked) {
    // Skips the minutes of a day that does not match.
    if (!OccursOn(day)) minute = kMinutesPerDay;
    for (; minute < kMinutesPerDay; ++minute) {
      if (Allows(hours, minute / 60) && Allows(minutes, minute % 60)) return day.AddMinutes(minute);
    }
    // No later day can be represented, so the search ends without a result.
    if (day == DateTime::MaxValue().Date()) break;
    day = day.AddDays(1);
    minute = 0;
  }
  return std::nullopt;
}

bool CronExpression::OccursOn(DateTime day) const {
  if (!Allows(months, day.Month())) return false;
  const bool byDate = Allows(daysOfMonth, day.Day());
  const bool byWeekday = Allows(daysOfWeek, day.DayOfWeek());
  return eitherDayCounts ? byDate || byWeekday : byDate && byWeekday;
}
