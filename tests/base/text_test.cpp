/*
 * Covers the text helpers and the number formatter with small tables of input and expected output.
 * The cases sit at the edges: empty pieces, broken UTF-8, letters beyond ASCII, numbers just out
 * of range and values that round up to another digit.
 */
#include "base/text.h"

#include <gmock/gmock.h>

#include "base/number_format.h"

using testing::ElementsAre;

TEST(Text, SplitsTrimsAndReplaces) {
  EXPECT_THAT(Text::Split(",a,", ','), ElementsAre("", "a", ""));
  EXPECT_THAT(Text::SplitWords(" a \t bc"), ElementsAre("a", "bc"));
  EXPECT_EQ(Text::Trim(" \n "), "");
  // Replacement goes left to right and does not look at its own output: the first two letters
  // become "a-" and the last one is left alone.
  EXPECT_EQ(Text::Replace("aaa", "aa", "a-"), "a-a");
}

TEST(Text, KnowsUnicodeAndSurvivesBrokenBytes) {
  EXPECT_EQ(Text::ToUpper("Curaçao"), "CURAÇAO");
  // The length counts characters, not bytes: the two kept here take three bytes.
  EXPECT_EQ(Text::Truncate("Åland", 2), "Ål");
  // Each broken byte gets its own replacement mark, also a lead byte whose continuation is cut
  // off.
  EXPECT_EQ(Text::ToValidUtf8("a\xff\xc3"), "a\ufffd\ufffd");
  EXPECT_TRUE(Text::IsWordCharacter(U'\u0301'));
  EXPECT_FALSE(Text::IsWordCharacter(U'€'));
}

TEST(Text, ComparesWithoutCaseInAsciiAndBeyond) {
  // The bracket and the brace differ by just the bit that separates upper from lower case in
  // ASCII, yet they are not letters and must stay different.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"QuadInOut", "quadinout", true},
      {"Quad", "QuadIn", false},
      {"Quad[", "quad{", false},
      {"Ärger", "äRGER", true},
      {"aÄ", "Aä", true},
      {"ab", "aÄ", false},
      {"", "", true},
  };
  for (const auto& [a, b, equal] : cases) {
    EXPECT_EQ(Text::EqualsIgnoreCase(a, b), equal) << a << " " << b;
    EXPECT_EQ(Text::EqualsIgnoreCase(b, a), equal) << b << " " << a;
  }
}

TEST(Text, ParsesOnlyWholeNumbersThatFit) {
  EXPECT_EQ(Text::ParseInt(" +12 "), 12);
  EXPECT_EQ(Text::ParseDouble("-1.5E+3"), -1500);
  // The last text is one more than the largest int.
  for (const char* text : {"", "1.0", "12x", "+-1", "2147483648"}) EXPECT_FALSE(Text::ParseInt(text)) << text;
  for (const char* text : {"1,5", "inf", "1e99"}) EXPECT_FALSE(Text::ParseFloat(text)) << text;
}

TEST(NumberFormat, WritesByPattern) {
  // Halves round away from zero, judged by the shortest decimal form: the double nearest to 1.005
  // lies slightly below it and still gives 1.01. A result that rounds to zero loses its minus
  // sign. A comma before the point divides by a thousand, so 12345 becomes 12.3.
  const struct {
    double value;
    const char *pattern, *text;
  } cases[] = {
      {0.1, "", "0.1"},          {1e15, "", "1E+15"},       {1e-5, "", "1E-05"},   {1e-4, "", "0.0001"},
      {1200, "", "1200"},        {2.5, "0", "3"},           {-0.4, "0", "0"},      {999.996, "0.##", "1000"},
      {1.005, "0.##", "1.01"},   {0.05, "0.#", "0.1"},      {0.004, "0.#", "0"},   {-0.7071, "0.0", "-0.7"},
      {7, "00", "07"},           {0.5, "#.##", ".5"},       {0.005, "P1", "0.5%"}, {1234567.8, "N0", "1,234,568"},
      {3, "f2", "3.00"},         {0.25, "+0%;-0%", "+25%"}, {-2, "0;(0)", "(2)"},  {0, "0;(0);none", "none"},
      {12345, "0,.0k", "12.3k"}, {1234, "E2", "1.23E+003"}, {1.26, "G2", "1.3"},   {0, "F1", "0.0"},
  };
  for (const auto& [value, pattern, text] : cases) EXPECT_EQ(NumberFormat::Format(value, pattern), text) << pattern;
  EXPECT_EQ(NumberFormat::Shortest(0.1f), "0.1");
  EXPECT_EQ(NumberFormat::Format(-5, "D3"), "-005");
  // The smallest 64-bit integer has no positive counterpart, so simply negating it would overflow.
  EXPECT_EQ(NumberFormat::Format(INT64_MIN, "N0"), "-9,223,372,036,854,775,808");
}

TEST(NumberFormat, FillsHoles) {
  // Doubled braces stand for one brace, so three in a row are a literal brace followed by a hole.
  // A positive width pads on the left and a negative one on the right.
  EXPECT_EQ(NumberFormat::Composite("{{{1}}} {0:0.0}|{2,3:X}|{3,-5}|", {1.25f, "ore", 255, true}),
            "{ore} 1.3| FF|True |");
  for (const char* format : {"{1}", "{", "}", "{x}", "{0:Q}"}) {
    EXPECT_THROW(NumberFormat::Composite(format, {1}), std::invalid_argument) << format;
  }
}
