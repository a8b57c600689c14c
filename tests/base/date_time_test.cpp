/*
 * Checks the reading, printing and arithmetic of dates and time spans, and the search for the next
 * minute of a cron schedule. The cases are fixed texts and numbers, so the clock plays no part;
 * the time zone test alone changes the process, and restores it.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "base/cron.h"

TEST(DateTime, TextReadsBackExactly) {
  for (const char* text : {"0001-01-01T00:00:00", "2024-02-29T07:08:09.12Z", "9999-12-31T23:59:59.9999999Z"}) {
    EXPECT_EQ(DateTime::FromText(text).ToText(), text);
  }
  EXPECT_EQ(DateTime::FromText("0001-01-01"), DateTime());
  // Among these are a leap day in a common year, the year 0, the hour 24, a point without digits
  // and a month of one digit.
  for (const char* text : {"", "2023-02-29", "0000-01-01", "2024-01-01T24:00:00", "2024-01-01T00:00:00.", "2024-1-1"}) {
    EXPECT_THROW(DateTime::FromText(text), std::invalid_argument) << text;
  }
}

TEST(DateTime, LocalTimesCarryTheZoneOffset) {
  // The sign in TZ counts westward, so -5:30 means 5:30 ahead of UTC. The change takes effect
  // through tzset, here and when it is undone.
  setenv("TZ", "XXX-5:30", 1);
  tzset();
  const DateTime noon = DateTime::Utc(2024, 6, 1, 12);
  EXPECT_EQ(noon.ToLocalTime().ToText(), "2024-06-01T17:30:00+05:30");
  EXPECT_EQ(DateTime::FromText("2024-06-01T10:00:00-02:00").ToUniversalTime(), noon);
  EXPECT_EQ(noon.ToLocalTime().ToUnixSeconds(), 1717243200);
  unsetenv("TZ");
  tzset();
}

TEST(DateTime, FormatsByPattern) {
  const DateTime time = DateTime::FromUnixMilliseconds(1709665689120);
  EXPECT_EQ(time.Format("yyyy-MM-dd HH:mm:ss"), "2024-03-05 19:08:09");
  EXPECT_EQ(time.Format("ddd d MMMM yy 'at' h tt"), "Tue 5 March 24 at 7 PM");
  EXPECT_EQ(time.Format("o"), "2024-03-05T19:08:09.1200000Z");
}

TEST(DateTime, ArithmeticThrowsOutsideItsRange) {
  EXPECT_THROW(DateTime().AddSeconds(-1), std::out_of_range);
  EXPECT_THROW(DateTime::FromUnixSeconds(INT64_MAX), std::out_of_range);
  EXPECT_THROW(TimeSpan::FromSeconds(NAN), std::out_of_range);
  // 90061.5 seconds are one day, one hour, one minute and 1.5 seconds; the sign covers the whole.
  EXPECT_EQ(TimeSpan::FromSeconds(-90061.5).ToText(), "-1.01:01:01.5000000");
  EXPECT_EQ(TimeSpan::FromText("-1.01:01:01.5").TotalSeconds(), -90061.5);
}

TEST(Cron, FindsTheNextMinuteStrictlyAfter) {
  // With both day fields restricted either may match, so Friday the 8th comes before the 20th. The
  // hours 22-2 run across midnight. 2100 is no leap year, hence 2104.
  const struct {
    const char *schedule, *after, *next;
  } cases[] = {
      {"0 0 * * *", "2024-03-05T00:00:00Z", "2024-03-06T00:00:00Z"},
      {"*/15 * * * *", "2024-03-05T23:44:59.9Z", "2024-03-05T23:45:00Z"},
      {"0 0 * * mon", "2024-03-05T10:00:00Z", "2024-03-11T00:00:00Z"},
      {"0 0 * * 7", "2024-03-05T10:00:00Z", "2024-03-10T00:00:00Z"},
      {"30 22-2 * * *", "2024-03-05T23:30:00Z", "2024-03-06T00:30:00Z"},
      {"0 0 20 * FRI", "2024-03-05T10:00:00Z", "2024-03-08T00:00:00Z"},
      {"0 0 29 FEB *", "2096-03-01T00:00:00Z", "2104-02-29T00:00:00Z"},
  };
  for (const auto& [schedule, after, next] : cases) {
    EXPECT_EQ(CronExpression::FromText(schedule).GetNextOccurrence(DateTime::FromText(after)).value().ToText(), next);
  }
  // February 30 does not come, so the search must end with an empty result.
  EXPECT_FALSE(CronExpression::FromText("0 0 30 2 *").GetNextOccurrence(DateTime::UnixEpoch()));
  EXPECT_FALSE(CronExpression::FromText("* * * * *").GetNextOccurrence(DateTime::MaxValue()));
  for (const char* text : {"", "* * * *", "60 * * * *", "*/0 * * * *", "1, * * * *", "* * 0 * *"}) {
    EXPECT_THROW(CronExpression::FromText(text), std::invalid_argument) << text;
  }
}
