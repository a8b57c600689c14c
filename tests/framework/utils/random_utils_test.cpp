/*
 * Checks the random helpers, the dealing out of item counts, the stepping through enums and the
 * country list. Random results are made predictable in three ways: a draw function that returns a
 * fixed number, weights that leave one possible outcome, and a reseeded generator whose next
 * string is compared.
 */
#include "framework/utils/random_utils.h"

#include <gmock/gmock.h>

#include <set>

#include "framework/utils/country.h"
#include "framework/utils/dictionary_extensions.h"
#include "framework/utils/enum_extensions.h"

namespace {

using testing::ElementsAre;
using testing::Pair;
using Counts = DictionaryExtensions::ItemCounts;

// Declared out of order and with a negative value, so that declaration order, signed order and
// unsigned order all differ.
enum class Gear { Reverse = -1, High = 5, Low = 2 };
BOOST_DESCRIBE_ENUM(Gear, Reverse, High, Low)

TEST(RandomUtils, WeightedPicksWalkInInsertionOrder) {
  const OrderedMap<std::string, float> weights{{"z", 1}, {"a", 3}};
  // "z" covers draws below 1 and "a" those from 1 up to 4. A draw equal to the total of 4 must
  // still give the last key.
  for (const auto& [drawn, key] : {std::pair{0.999f, "z"}, {1.0f, "a"}, {4.0f, "a"}}) {
    EXPECT_EQ(PickByWeight(weights, [drawn](float) { return drawn; }), key);
  }
  // Repeated because the draws are random; a key of weight zero must never come up.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(DictionaryExtensions::GetWeightedRandom(Counts{{"a", 0}, {"b", 2}, {"c", 0}}), "b");
    EXPECT_EQ(RandomUtils::WeightedRandom({0, 2, 0}), 1);
  }
  // With no weight at all, the last key is taken.
  EXPECT_EQ(RandomUtils::GetWeightedRandom(Counts{{"a", 0}, {"b", 0}}), "b");
}

TEST(RandomUtils, EmptyCollectionsGiveADefaultOrThrow) {
  std::vector<int> empty;
  // Picks from an empty collection give 0, -1 or an empty key, while taking an element throws.
  EXPECT_EQ(RandomUtils::GetWeightedRandom(OrderedMap<int, float>{}), 0);
  EXPECT_EQ(RandomUtils::WeightedRandom({}), -1);
  EXPECT_EQ(DictionaryExtensions::RandomKey(Counts{}), "");
  EXPECT_THROW(RandomUtils::RandomElement(empty), std::out_of_range);
  EXPECT_THROW(RndUtil::RandomElement(std::set<int>{}), std::out_of_range);
  EXPECT_THROW(RndUtil::RandomPop(empty), std::out_of_range);
  EXPECT_THROW(RandomUtils::Int(-1), std::invalid_argument);
}

TEST(RandomUtils, ShufflingAndTheHostsGeneratorLeaveTheSequenceAlone) {
  RandomUtils::ChangeSeed(368);
  const std::string expected = RandomUtils::String();
  // Level 1 must lead to the same sequence as seed 368. Shuffle and RandomPop must draw nothing
  // from it, or the next string would differ.
  RandomUtils::ChangeSeedByLevel(1);
  std::vector list{1, 2, 3, 4};
  RandomUtils::Shuffle(list);
  const int popped = RndUtil::RandomPop(list);
  EXPECT_EQ(RandomUtils::String(), expected);
  list.push_back(popped);
  EXPECT_THAT(list, testing::UnorderedElementsAre(1, 2, 3, 4));
}

TEST(DictionaryExtensions, DealsOutItems) {
  using namespace DictionaryExtensions;
  const Counts items{{"a", 3}, {"b", 2}};
  // Four parts from two kinds: 3 splits into 2 and 1, and 2 into 1 and 1.
  EXPECT_THAT(*DivideProducts(items, 4), ElementsAre(Pair("a", 2), Pair("a", 1), Pair("b", 1), Pair("b", 1)));
  // Five items can fill no more than five parts, however many are asked for.
  EXPECT_EQ(DivideProducts(items, 99)->size(), 5u);
  EXPECT_FALSE(DivideProducts({{"a", 0}}, 2));
  EXPECT_EQ(TotalItems(GetRandomItems(items, 4)), 4);
  EXPECT_EQ(GetRandomItems(items, 99).at("b"), 2);
}

TEST(EnumExtensions, NextGoesRoundInUnsignedOrder) {
  // As an unsigned number -1 is the largest, so the round goes Low, High, Reverse and back to Low.
  EXPECT_EQ(EnumExtensions::Next(Gear::High), Gear::Reverse);
  EXPECT_EQ(EnumExtensions::Next(Gear::Reverse), Gear::Low);
  // 3 is not a listed value, so the round starts at Low instead of moving up to High.
  EXPECT_EQ(EnumExtensions::Next(Gear{3}), Gear::Low);
}

TEST(Country, EveryCodeIsListedOnce) {
  std::set<std::string> codes;
  for (const Country& country : Country::Countries()) codes.insert(country.Iso31661Alpha2Code());
  EXPECT_EQ(Country::Countries().size(), 249u);
  // The set drops duplicates, so equal sizes prove that the codes are distinct.
  EXPECT_EQ(codes.size(), 249u);
  EXPECT_TRUE(codes.contains(RandomUtils::CountryCode()));
}

}  // namespace
