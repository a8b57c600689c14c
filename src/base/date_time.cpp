/*
 * Keeps a moment as a count of ticks from the start of year 1 together with a kind, and converts
 * it to and from calendar fields, Unix time, the device's zone and text. FromTicks throws for a
 * count outside the years 1 to 9999, while zone conversions go through Clamped and stop at the
 * ends. Reading goes through FieldReader, whose failure is checked once at the end; Format cuts a
 * pattern into runs of one letter and lets FieldText write each.
 */
#include "base/date_time.h"

#include <date/date.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "base/text.h"

namespace {

constexpr int64_t kDaysBeforeUnixEpoch = 719'162;
constexpr int64_t kUnixEpochTicks = kDaysBeforeUnixEpoch * TimeSpan::kTicksPerDay;
// The last tick of 31 December 9999.
constexpr int64_t kMaxTicks = 3'652'059 * TimeSpan::kTicksPerDay - 1;
// With seven digits after the point, the last digit is worth one tick.
constexpr size_t kFractionDigits = 7;

constexpr std::string_view kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

date::year_month_day CalendarDate(int64_t ticks) {
  // The division drops the time of day. It rounds down because ticks are not negative.
  return date::sys_days(date::days(ticks / TimeSpan::kTicksPerDay - kDaysBeforeUnixEpoch));
}

std::optional<int64_t> TicksOf(int year, int month, int day, int hour, int minute, int second) {
  const auto within = [](int value, int min, int max) { return value >= min && value <= max; };
  if (!within(year, 1, 9999) || !within(month, 1, 12) || !within(day, 1, 31)) return std::nullopt;
  if (!within(hour, 0, 23) || !within(minute, 0, 59) || !within(second, 0, 59)) return std::nullopt;
  const date::year_month_day calendarDate = date::year(year) / month / day;
  // Catches days that pass the range check but are missing from their month, such as 30 February.
  if (!calendarDate.ok()) return std::nullopt;
  const int64_t days = date::sys_days(calendarDate).time_since_epoch().count() + kDaysBeforeUnixEpoch;
  return days * TimeSpan::kTicksPerDay + (hour * 3600 + minute * 60 + second) * TimeSpan::kTicksPerSecond;
}

// How far the device's zone is ahead of UTC at that moment, in the whole minutes that the text form can hold.
int64_t ZoneOffsetAt(int64_t utcTicks) {
  // Each side is divided before subtracting, so moments before 1970 round down to the earlier
  // second and not towards zero.
  const std::time_t seconds = utcTicks / TimeSpan::kTicksPerSecond - kUnixEpochTicks / TimeSpan::kTicksPerSecond;
  std::tm local{};
  return localtime_r(&seconds, &local) ? local.tm_gmtoff / 60 * TimeSpan::kTicksPerMinute : 0;
}

// The offset depends on the UTC moment, which is not known yet. The first look-up reads the local
// time as if it were UTC, and the second uses the corrected moment: two hours ahead of UTC, a
// local 12:00 is looked up at 12:00 and then at 10:00.
int64_t ZoneOffsetOfLocal(int64_t localTicks) { return ZoneOffsetAt(localTicks - ZoneOffsetAt(localTicks)); }

// Keeps a zone shift at either end of the calendar from throwing in FromTicks.
DateTime Clamped(int64_t ticks, DateTimeKind kind) {
  return DateTime::FromTicks(std::clamp<int64_t>(ticks, 0, kMaxTicks), kind);
}

DateTime FromUnixUnits(int64_t count, int64_t ticksPerUnit) {
  int64_t ticks = 0;
  // Guards the multiplication only; the sum below has its own overflow and range checks.
  if (__builtin_mul_overflow(count, ticksPerUnit, &ticks)) throw std::out_of_range("The Unix time is out of range");
  return DateTime::UnixEpoch() + TimeSpan::FromTicks(ticks);
}

int64_t ToUnixUnits(DateTime time, int64_t ticksPerUnit) {
  // A time of unspecified kind is not converted, so it counts as UTC.
  if (time.Kind() == DateTimeKind::Local) time = time.ToUniversalTime();
  // Dividing first rounds down: half a second before the epoch gives -1 second, not 0.
  return time.Ticks() / ticksPerUnit - kUnixEpochTicks / ticksPerUnit;
}

// Takes fields off the front of a text. After a mismatch it goes on giving zeros, so a caller checks once, at the end.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : trimmed(Text::Trim(text)), rest(trimmed) {}

  // Leaves the text untouched on a mismatch, so it can also test for optional parts.
  bool Accept(char expected) {
    if (!rest.starts_with(expected)) return false;
    rest.remove_prefix(1);
    return true;
  }
  void Expect(char expected) { failed |= !Accept(expected); }
  // When only digits are left the search returns npos, which the minimum turns into the remaining
  // length.
  size_t DigitsAhead() const { return std::min(rest.find_first_not_of("0123456789"), rest.size()); }

  int Number(size_t digits) {
    // More than nine digits might not fit an int. Exactly the requested count is taken, so surplus
    // digits are left for the next read to trip over.
    failed |= digits == 0 || digits > 9 || DigitsAhead() < digits;
    if (failed) return 0;
    const int number = *Text::ParseInt(rest.substr(0, digits));
    rest.remove_prefix(digits);
    return number;
  }

  int64_t FractionTicks() {
    if (!Accept('.')) return 0;
    const size_t count = DigitsAhead();
    failed |= count == 0;
    std::string digits(rest.substr(0, count));
    rest.remove_prefix(count);
    // Pads or cuts to whole ticks: ".5" becomes 5000000, half a second, and digits past the
    // seventh are dropped without rounding.
    digits.resize(kFractionDigits, '0');
    return *Text::ParseInt(digits);
  }

  // An empty result means that no offset was written, which differs from an offset of zero. The
  // forms +02, +0230 and +02:30 are accepted.
  std::optional<int64_t> OffsetTicks() {
    const int sign = Accept('+') ? 1 : Accept('-') ? -1 : 0;
    if (sign == 0) return std::nullopt;
    const int hours = Number(2);
    const int minutes = Accept(':') || DigitsAhead() > 0 ? Number(2) : 0;
    failed |= hours > 23 || minutes > 59;
    return sign * (hours * 60 + minutes) * TimeSpan::kTicksPerMinute;
  }

  // Text left over counts as a mismatch too.
  bool MatchedAll() const { return !failed && rest.empty(); }

 private:
  // Must stay declared before rest, which is a view into it and is initialised from it.
  const std::string trimmed;
  std::string_view rest;
  bool failed = false;
};

std::string OffsetText(DateTime time, size_t width) {
  // An unspecified time is given the device's offset, like a local one.
  const int64_t offset = time.Kind() == DateTimeKind::Utc ? 0 : ZoneOffsetOfLocal(time.Ticks());
  const int64_t minutes = std::abs(offset) / TimeSpan::kTicksPerMinute;
  const char sign = offset < 0 ? '-' : '+';
  // For two hours ahead, width 1 gives +2, width 2 gives +02 and anything wider gives +02:00.
  if (width < 3) return fmt::format("{}{:0{}}", sign, minutes / 60, width);
  return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
}

std::string FieldText(DateTime time, char letter, size_t width) {
  const auto padded = [width](int value) { return fmt::format("{:0{}}", value, width); };
  // Three letters give the short name, more give the full one.
  const auto named = [width](std::string_view name) { return std::string(width == 3 ? name.substr(0, 3) : name); };
  // Cuts without rounding: 1234567 ticks past the second at width 2 give 12.
  const auto fraction = [&] { return fmt::format("{:07}", time.Ticks() % TimeSpan::kTicksPerSecond).substr(0, width); };
  switch (letter) {
    case 'y': return padded(width <= 2 ? time.Year() % 100 : time.Year());
    case 'M': return width <= 2 ? padded(time.Month()) : named(kMonthNames[time.Month() - 1]);
    case 'd': return width <= 2 ? padded(time.Day()) : named(kDayNames[time.DayOfWeek()]);
    case 'H': return padded(time.Hour());
    // Maps hours to 1 to 12: 0 gives 12, 13 gives 1 and 12 stays 12.
    case 'h': return padded((time.Hour() + 11) % 12 + 1);
    case 'm': return padded(time.Minute());
    case 's': return padded(time.Second());
    case 'f': return fraction();
    case 'F': return Text::TrimEnd(fraction(), "0");
    case 't': return std::string(time.Hour() < 12 ? "AM" : "PM").substr(0, width);
    case 'z': return OffsetText(time, width);
    // An unspecified time gets no suffix, so TryParse reads its text back as unspecified.
    case 'K':
      if (time.Kind() == DateTimeKind::Local) return OffsetText(time, 3);
      return time.Kind() == DateTimeKind::Utc ? "Z" : "";
    // Anything else, such as the T and the dashes in a date pattern, is copied as it stands.
    default: return std::string(width, letter);
  }
}

[[noreturn]] void ThrowTooLong() { throw std::out_of_range("The duration is out of range"); }

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  constexpr double kLimit = INT64_MAX / kTicksPerMillisecond;
  const double whole = std::round(milliseconds);
  // The negated comparison also rejects NaN, which must not reach the cast to an integer.
  if (!(std::abs(whole) <= kLimit)) ThrowTooLong();
  return TimeSpan(static_cast<int64_t>(whole) * kTicksPerMillisecond);
}

std::string TimeSpan::ToText() const {
  // The sign is written once here, and the parts below are written without theirs.
  std::string text = ticks < 0 ? "-" : "";
  if (Days() != 0) text += fmt::format("{}.", std::abs(Days()));
  text += fmt::format("{:02}:{:02}:{:02}", std::abs(Hours()), std::abs(Minutes()), std::abs(Seconds()));
  if (ticks % kTicksPerSecond != 0) text += fmt::format(".{:07}", std::abs(ticks % kTicksPerSecond));
  return text;
}

TimeSpan TimeSpan::FromText(std::string_view text) {
  FieldReader reader(text);
  const bool isNegative = reader.Accept('-');
  int days = 0;
  // Whether this number is days or hours is known only from what follows: in 1.02:03:04 the point
  // makes it one day, and in 02:03:04 it stays two hours.
  int hours = reader.Number(reader.DigitsAhead());
  if (reader.Accept('.')) {
    days = hours;
    hours = reader.Number(2);
  }
  reader.Expect(':');
  const int minutes = reader.Number(2);
  reader.Expect(':');
  const int seconds = reader.Number(2);
  const int64_t fraction = reader.FractionTicks();
  // Hours stop at 23, so a full day has to be written as 1.00:00:00.
  if (!reader.MatchedAll() || hours > 23 || minutes > 59 || seconds > 59) {
    throw std::invalid_argument(fmt::format("\"{}\" is not a duration", text));
  }
  const TimeSpan span = FromDays(days) + FromSeconds(hours * 3600 + minutes * 60 + seconds) + TimeSpan(fraction);
  return isNegative ? -span : span;
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  int64_t sum = 0;
  // Signed overflow is undefined in C++, so it is detected here and thrown.
  if (__builtin_add_overflow(ticks, other.ticks, &sum)) ThrowTooLong();
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t difference = 0;
  if (__builtin_sub_overflow(ticks, other.ticks, &difference)) ThrowTooLong();
  return TimeSpan(difference);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind(kind) {
  const auto found = TicksOf(year, month, day, hour, minute, second);
  if (!found) throw std::out_of_range("There is no such date and time");
  ticks = *found;
}

DateTime DateTime::Utc(int year, int month, int day, int hour, int minute, int second) {
  return {year, month, day, hour, minute, second, DateTimeKind::Utc};
}

// Keeps the count between 0 and kMaxTicks, which CalendarDate relies on.
DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
  if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("The date is out of range");
  DateTime time;
  time.ticks = ticks;
  time.kind = kind;
  return time;
}

DateTime DateTime::MaxValue() { return FromTicks(kMaxTicks); }
DateTime DateTime::UnixEpoch() { return FromTicks(kUnixEpochTicks, DateTimeKind::Utc); }
DateTime DateTime::FromUnixSeconds(int64_t seconds) { return FromUnixUnits(seconds, TimeSpan::kTicksPerSecond); }

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
  return FromUnixUnits(milliseconds, TimeSpan::kTicksPerMillisecond);
}

int64_t DateTime::ToUnixSeconds() const { return ToUnixUnits(*this, TimeSpan::kTicksPerSecond); }
int64_t DateTime::ToUnixMilliseconds() const { return ToUnixUnits(*this, TimeSpan::kTicksPerMillisecond); }

int DateTime::Year() const { return static_cast<int>(CalendarDate(ticks).year()); }
int DateTime::Month() const { return static_cast<unsigned>(CalendarDate(ticks).month()); }
int DateTime::Day() const { return static_cast<unsigned>(CalendarDate(ticks).day()); }
// Sunday is 0, matching the order of kDayNames and the weekday bits of a cron mask.
int DateTime::DayOfWeek() const { return date::weekday(CalendarDate(ticks)).c_encoding(); }

// An unspecified time is taken as UTC here, whereas ToUniversalTime takes it as local.
DateTime DateTime::ToLocalTime() const {
  return kind == DateTimeKind::Local ? *this : Clamped(ticks + ZoneOffsetAt(ticks), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  return kind == DateTimeKind::Utc ? *this : Clamped(ticks - ZoneOffsetOfLocal(ticks), DateTimeKind::Utc);
}

// The F letters drop trailing zeros, and Format then drops a bare point, so whole seconds are
// written without a fraction.
std::string DateTime::ToText() const { return Format("yyyy-MM-ddTHH:mm:ss.FFFFFFFK"); }

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  FieldReader reader(text);
  const int year = reader.Number(4);
  reader.Expect('-');
  const int month = reader.Number(2);
  reader.Expect('-');
  const int day = reader.Number(2);

  int hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;
  // The time of day may be missing, and so may its seconds; a fraction is read only after seconds.
  if (reader.Accept('T') || reader.Accept(' ')) {
    hour = reader.Number(2);
    reader.Expect(':');
    minute = reader.Number(2);
    if (reader.Accept(':')) {
      second = reader.Number(2);
      fraction = reader.FractionTicks();
    }
  }
  const bool isUtc = reader.Accept('Z') || reader.Accept('z');
  const auto offset = isUtc ? std::nullopt : reader.OffsetTicks();

  const auto ticks = TicksOf(year, month, day, hour, minute, second);
  // Fields read after a mismatch are zeros, so nothing may be built from them before this check.
  if (!reader.MatchedAll() || !ticks) return std::nullopt;
  // The offset is subtracted to reach UTC, and the result is then given in the device's zone:
  // 12:00+02:00 is 10:00 UTC.
  if (offset) return Clamped(*ticks + fraction - *offset, DateTimeKind::Utc).ToLocalTime();
  return FromTicks(*ticks + fraction, isUtc ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

DateTime DateTime::FromText(std::string_view text) {
  if (const auto time = TryParse(text)) return *time;
  throw std::invalid_argument(fmt::format("\"{}\" is not a date and time", text));
}

std::string DateTime::Format(std::string_view pattern) const {
  // These one-letter patterns stand for whole formats, so a lone s does not mean the seconds.
  if (pattern == "o" || pattern == "O") return Format("yyyy-MM-ddTHH:mm:ss.fffffffK");
  if (pattern == "s") return Format("yyyy-MM-ddTHH:mm:ss");

  std::string text;
  while (!pattern.empty()) {
    const char letter = pattern.front();
    size_t length = 0;
    if (letter == '\\') {
      text += pattern.substr(1, 1);
      length = 2;
    } else if (letter == '\'' || letter == '"') {
      // A quote that is never closed runs to the end of the pattern.
      const size_t end = std::min(pattern.find(letter, 1), pattern.size());
      text += pattern.substr(1, end - 1);
      length = end + 1;
    } else {
      length = std::min(pattern.find_first_not_of(letter), pattern.size());
      const std::string field = FieldText(*this, letter, length);
      // Removes the point written just before an empty fraction, so "ss.FFF" gives 05 and not
      // "05.".
      if (letter == 'F' && field.empty() && text.ends_with('.')) text.pop_back();
      text += field;
    }
    // The length can exceed what is left after a final backslash or an unclosed quote, hence the
    // minimum.
    pattern.remove_prefix(std::min(length, pattern.size()));
  }
  return text;
}

DateTime DateTime::operator+(TimeSpan span) const {
  // Adding as durations brings the overflow check, and FromTicks then checks the calendar range.
  // The kind is kept.
  return FromTicks((TimeSpan::FromTicks(ticks) + span).Ticks(), kind);
}
