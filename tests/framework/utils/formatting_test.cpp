/*
 * Checks the text and colour helpers with fixed inputs and exact expected results. Numbers,
 * durations and colours go through static functions that keep no state between the cases, so the
 * tests need neither a fixture nor an order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/utils/color_utils.h"
#include "framework/utils/number_extensions.h"
#include "framework/utils/time_helper.h"

TEST(NumberExtensions, Abbreviates) {
  const std::pair<double, const char*> cases[] = {
      {0.4, "0"},
      {0.5, "1"},
      {2.5, "3"},
      {-1234.5, "-1235"},
      {999, "999"},
      {999.996, "999.99"},
      {1000, "1k"},
      {1999, "1.99k"},
      {2300, "2.3k"},
      {999'999, "999.99k"},
      {1'150'000, "1.15m"},
      {1e93, "1ba"},
      {INFINITY, "Infinity"},
  };
  // Halves round away from zero (2.5 to 3, -1234.5 to -1235), but decimals are cut: 999'999 stays
  // 999.99k and never reads 1000k.
  for (const auto& [value, text] : cases) EXPECT_EQ(NumberExtensions::FormatNumber(value), text);
  // Ends at 1e306, the last power of a thousand that a double holds.
  for (int power = 1; power <= 102; ++power) {
    const std::string text = NumberExtensions::FormatNumber(std::stod("1e" + std::to_string(3 * power)));
    EXPECT_EQ(text.find_first_not_of("0123456789."), 1u) << text;
  }
  EXPECT_EQ(NumberExtensions::FormatNumber(0.5, true), "0.5%");
}

TEST(TimeHelper, WritesClocksAndUnits) {
  const std::pair<double, const char*> cases[] = {
      {-5, "05"},         {59.9, "59"},
      {59.9996, "01:00"}, {3599, "59:59"},
      {3600, "01:00:00"}, {86399.9996, "1:00:00:00"},
      {NAN, "00"},        {INFINITY, "10675199:02:48:05"},
  };
  // 59.9 loses its fraction, yet 59.9996 is close enough to the minute to read 01:00.
  for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeHelper::FormatTime(seconds), text);
  EXPECT_EQ(TimeHelper::FormatTimeChars(3601, true, 2), "1h 1s");
  // 90061 seconds are 1d 1h 1m 1s, and the last argument caps the units written. The zero minutes
  // of 3601 take up no place.
  EXPECT_EQ(TimeHelper::FormatTimeChars(90061, true, 2), "1d 1h");
  EXPECT_EQ(TimeHelper::FormatTimeChars(90061, false, 3), "25h 1m 1s");
  EXPECT_EQ(TimeHelper::FormatTimeChars(-90061, true, 3), "");
}

TEST(TimeHelper, EpochSecondsStopAtThirtyTwoBits) {
  // -2.5 is cut towards zero; rounding down would give -3.
  EXPECT_EQ(TimeHelper::ToEpoch(TimeHelper::FromEpoch(-3).AddSeconds(0.5)), -2);
  EXPECT_EQ(TimeHelper::ToEpoch(DateTime(2100, 1, 1)), INT32_MAX);
}

TEST(ColorUtils, ReadsAlphaOnlyFromEightCharacters) {
  // With seven characters there is no alpha to read, so the stray x is ignored.
  EXPECT_EQ(ColorUtils::HexToColor("FFa5 0x"), Color::FromRgb(0xffa500));
  EXPECT_EQ(ColorUtils::HexToColor(ColorUtils::ColorToHex({0, 255, 0, 128})), (Color{0, 1, 0, 128 / 255.0f}));
  EXPECT_THROW(ColorUtils::HexToColor("FFA50"), std::out_of_range);
  EXPECT_THROW(ColorUtils::HexToColor("#FFA500"), std::invalid_argument);
}
