/*
 * Checks the easing curves and the Bezier function at points whose values can be worked out by
 * hand.
 */
#include "base/easing.h"

#include <gtest/gtest.h>

using Easing::Ease;
using Easing::EaseType;

TEST(Easing, EveryCurveHoldsItsEndsAndAnUnknownOneGivesZero) {
  // Progress beyond 0 to 1 is clamped, so 1.5 gives the end value and -1 the start value.
  for (int type = 0; type <= 40; ++type) {
    EXPECT_EQ(Ease(EaseType{type}, 3, 7, 1.5f), 7) << type;
    EXPECT_EQ(Ease(EaseType{type}, 3, 7, -1), 3) << type;
    // Picks the third and fourth curve in each group of four after type 0, which join two halves
    // and so pass the middle, 5 between 3 and 7.
    if (type > 0 && (type - 1) % 4 >= 2) {
      EXPECT_EQ(Ease(EaseType{type}, 3, 7, 0.5f), 5) << type;
    }
  }
  EXPECT_EQ(Ease(EaseType{41}, 3, 7, 0.5f), 0);
  EXPECT_EQ(Ease(EaseType{-1}, 3, 7, 2), 0);
}

TEST(Easing, CurvesHaveTheirShapes) {
  const std::tuple<EaseType, float, float> cases[] = {{EaseType::Lerp, 0.3f, 0.3f},
                                                      {EaseType::QuadOut, 0.5f, 0.75f},
                                                      {EaseType::CubicInOut, 0.25f, 0.0625f},
                                                      {EaseType::QuartOutIn, 0.75f, 0.53125f},
                                                      {EaseType::QuintIn, 0.5f, 0.03125f},
                                                      {EaseType::SineOut, 1 / 3.0f, 0.5f},
                                                      {EaseType::ExpoIn, 0.9f, 0.5f},
                                                      {EaseType::CircIn, 0.6f, 0.2f},
                                                      {EaseType::ElasticOut, 0.15f, 1.353553f},
                                                      {EaseType::BackIn, 0.2f, -0.046451f},
                                                      {EaseType::BounceOut, 0.2f, 0.3025f},
                                                      {EaseType::BounceOut, 0.545454f, 0.75f}};
  // The tolerance covers rounding. Results may leave the range: ElasticOut overshoots 1, BackIn
  // dips below 0.
  for (const auto& [type, t, expected] : cases)
    EXPECT_NEAR(Ease(type, 0, 1, t), expected, 1e-5) << static_cast<int>(type);
}

TEST(Easing, BezierRunsFromItsLastPointToItsFirst) {
  const Vector2 a{4, 0}, b{2, 4}, c{0, 0};
  EXPECT_EQ(Easing::Bezier(0, a, b, c), c);
  // Weights 1/4, 1/2 and 1/4 give (1, 0) + (1, 2) + (0, 0).
  EXPECT_EQ(Easing::Bezier(0.5f, a, b, c), Vector2(2, 2));
  EXPECT_EQ(Easing::Bezier(2, a, b, c), a);
}
