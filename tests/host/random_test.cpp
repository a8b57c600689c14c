/*
 * Checks the bounds of ranges in whole numbers and floats, that fixed entropy repeats values and
 * GUIDs, and that released entropy repeats no word.
 */
#include "host/random.h"

#include <gmock/gmock.h>

#include <set>

TEST(Random, RangesAcceptEqualAndReversedBounds) {
  RandomGenerator generator(1);
  std::set<int> upward, downward;
  for (int i = 0; i < 200; ++i) {
    upward.insert(generator.Range(-1, 2));
    downward.insert(generator.Range(2, -1));
    EXPECT_NEAR(generator.Range(3.0f, 1.0f), 2, 1);
  }
  // A whole-number range leaves out its second bound, whichever way it runs: (-1, 2) gives -1, 0
  // and 1, while (2, -1) gives 2, 1 and 0.
  EXPECT_THAT(upward, testing::ElementsAre(-1, 0, 1));
  EXPECT_THAT(downward, testing::ElementsAre(0, 1, 2));
  EXPECT_EQ(generator.Range(0, 0), 0);
  EXPECT_EQ(generator.Range(0.1f, 0.1f), 0.1f);
}

TEST(Random, FixedEntropyRepeatsDrawsAndGuids) {
  const auto play = [] {
    Entropy::Fix(5);
    return std::tuple{Random::Value(), NewGuid()};
  };
  EXPECT_EQ(play(), play());
  Entropy::Release();
  EXPECT_NE(NewGuid(), NewGuid());
  EXPECT_THAT(NewGuid(), testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

TEST(Random, TheDevicesEntropyGivesNoWordTwice) {
  Entropy::Release();
  std::set<uint64_t> words;
  // Several times what is drawn from the device at once.
  constexpr size_t kDrawn = 2000;
  for (size_t i = 0; i < kDrawn; ++i) words.insert(Entropy::Next());
  EXPECT_EQ(words.size(), kDrawn);

  // Nor after entropy was fixed for a while.
  Entropy::Fix(1);
  Entropy::Next();
  Entropy::Release();
  for (size_t i = 0; i < kDrawn; ++i) words.insert(Entropy::Next());
  // The set still holds the first 2000 words, so one of them drawn again would leave fewer than
  // 4000.
  EXPECT_EQ(words.size(), 2 * kDrawn);
}
