// Points in time and durations, both counted in ticks of 100 nanoseconds. A DateTime runs from year 1 to year 9999 and
// throws std::out_of_range beyond. There is no "now" here: the clock is the host's.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  // These round to whole milliseconds, halves away from zero, and throw for NaN or a value that does not fit.
  static TimeSpan FromMilliseconds(double milliseconds);
  static TimeSpan FromSeconds(double seconds) { return FromMilliseconds(seconds * 1000); }
  static TimeSpan FromMinutes(double minutes) { return FromMilliseconds(minutes * 60'000); }
  static TimeSpan FromHours(double hours) { return FromMilliseconds(hours * 3'600'000); }
  static TimeSpan FromDays(double days) { return FromMilliseconds(days * 86'400'000); }

  constexpr int64_t Ticks() const { return ticks; }

  // The parts of a clock reading; each has the sign of the whole.
  constexpr int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

  constexpr double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }

  // "[-][d.]hh:mm:ss[.fffffff]". FromText throws std::invalid_argument.
  std::string ToText() const;
  static TimeSpan FromText(std::string_view text);

  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const { return TimeSpan() - *this; }
  auto operator<=>(const TimeSpan&) const = default;

 private:
  constexpr explicit TimeSpan(int64_t ticks) : ticks(ticks) {}

  int64_t ticks = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar reading. Comparing and subtracting look at the reading alone, whatever the kinds.
class DateTime {
 public:
  // Midnight at the start of year 1.
  constexpr DateTime() = default;
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  static DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  static constexpr DateTime MinValue() { return {}; }
  static DateTime MaxValue();

  // Unix time is UTC: a local time is converted first, an unspecified one is taken as it stands.
  static DateTime UnixEpoch();
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromUnixMilliseconds(int64_t milliseconds);
  int64_t ToUnixSeconds() const;
  int64_t ToUnixMilliseconds() const;

  constexpr int64_t Ticks() const { return ticks; }
  constexpr DateTimeKind Kind() const { return kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  // 0 is Sunday.
  int DayOfWeek() const;
  int Hour() const { return TimeOfDay().Hours(); }
  int Minute() const { return TimeOfDay().Minutes(); }
  int Second() const { return TimeOfDay().Seconds(); }
  int Millisecond() const { return TimeOfDay().Milliseconds(); }
  TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks % TimeSpan::kTicksPerDay); }
  // Midnight at the start of the same day.
  DateTime Date() const { return *this - TimeOfDay(); }

  DateTime AddMilliseconds(double milliseconds) const { return *this + TimeSpan::FromMilliseconds(milliseconds); }
  DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
  DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
  DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
  DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }

  DateTime WithKind(DateTimeKind newKind) const { return FromTicks(ticks, newKind); }
  // Through the device's time zone. An unspecified time counts as being of the other kind.
  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;

  // ISO 8601 that reads back exactly: "2024-03-05T07:08:09.12Z". The fraction has no trailing zeros; a local time ends
  // in its offset and an unspecified one in nothing.
  std::string ToText() const;
  // Also reads a date alone, and a blank for the "T". A text with an offset gives a local time.
  static std::optional<DateTime> TryParse(std::string_view text);
  // Throws std::invalid_argument.
  static DateTime FromText(std::string_view text);

  // Patterns of y M d H h m s f F t K z, with quotes or a backslash for literals: "yyyy-MM-dd HH:mm:ss". Names are
  // English. The pattern "o" is ISO 8601 with all seven decimals, "s" the same to whole seconds without a zone.
  std::string Format(std::string_view pattern) const;

  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const { return *this + -span; }
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(ticks - other.ticks); }
  constexpr bool operator==(const DateTime& other) const { return ticks == other.ticks; }
  constexpr auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

 private:
  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;
};
