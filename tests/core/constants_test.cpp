/*
 * Checks a drag threshold computed from the screen density and the mix of made-up and listed
 * player names.
 */
#include "core/constants.h"

#include "host/platform/screen.h"
#include "support/host/host_test.h"

using ConstantsTest = HostTest;

TEST_F(ConstantsTest, TheDragThresholdFollowsTheScreenDensity) {
  // Without a density the result is 32 squared. Otherwise the roots equal a fifth of it, halves
  // going to the even number: 32.5 gives 32 and 37.5 gives 38.
  for (const auto& [dpi, squared] : {std::pair{0.0f, 1024}, {162.5f, 1024}, {187.5f, 1444}, {326.0f, 4225}}) {
    Screen::SetDpi(dpi);
    EXPECT_EQ(Constants::Input::DRAG_THRESHOLD_SQR(), squared) << dpi;
  }
}

TEST_F(ConstantsTest, UserNamesAreNumberedOrListed) {
  int numbered = 0;
  for (int i = 0; i < 300; ++i) {
    const std::string name = Constants::Dungeon::GetUserName();
    if (Contains(Constants::Level::playerNames, name)) continue;
    EXPECT_THAT(name, testing::MatchesRegex("Player_[1-9][0-9]{3}"));
    ++numbered;
  }
  // About three names in ten are numbered; the wide margin keeps chance from failing the test.
  EXPECT_NEAR(numbered, 90, 30);
}
