#include "base/collections.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

namespace {

// The value found is the one in the map, writable through a map that is, for every kind of map.
template <class Map>
void ExpectFoundInPlace(Map map) {
  ASSERT_NE(FindValue(map, "b"), nullptr);
  EXPECT_EQ(*FindValue(map, "b"), 2);
  *FindValue(map, "b") = 5;
  EXPECT_EQ(map.at("b"), 5);
  EXPECT_EQ(FindValue(map, "c"), nullptr);

  const Map& constant = map;
  EXPECT_EQ(FindValue(constant, "a"), &constant.at("a"));
  EXPECT_EQ(FindValue(constant, ""), nullptr);
}

TEST(Collections, FindValueGivesTheValueInTheMapOrNull) {
  ExpectFoundInPlace(OrderedMap<std::string, int>{{"a", 1}, {"b", 2}});
  ExpectFoundInPlace(std::unordered_map<std::string, int>{{"a", 1}, {"b", 2}});
  ExpectFoundInPlace(std::map<std::string, int>{{"a", 1}, {"b", 2}});
}

}  // namespace
