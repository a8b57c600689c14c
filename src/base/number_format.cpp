/*
 * Turns numbers into text by way of decimal digits, not by arithmetic on binary values. A float is
 * first printed by fmt to a fixed count of significant digits and an integer by std::to_string;
 * Decimal::Read takes that text apart, and rounding then works on the characters. The letters F, N
 * and P are rewritten as pictures, so they share the route of a hand-written one: choose a
 * section, scale, round, then write place by place. Composite cuts a format string into holes and
 * sends the numbers in them back through Format.
 */
#include "base/number_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "base/text.h"

namespace {

// The digits that survive in each width. Rounding starts from these, so that 1.005 rounds as it is written.
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;

// A number as 0.digits times ten to the power `point`. The digits neither start nor end with a zero.
struct Decimal {
  bool isNegative = false;
  std::string digits;
  int point = 0;

  // From the text of a magnitude, with or without an exponent.
  static Decimal Read(bool isNegative, std::string_view magnitude) {
    const auto parts = Text::Split(magnitude, 'e');
    const std::string all = Text::Replace(parts[0], ".", "");
    const std::string significant = Text::TrimStart(all, "0");
    // Without a point, find gives npos, and the minimum makes that the full digit count.
    const int wholeDigits = static_cast<int>(std::min(parts[0].find('.'), all.size()));
    const int exponent = parts.size() > 1 ? *Text::ParseInt(parts[1]) : 0;
    // Dropped leading zeros move the point left: "0.00123" has 1 whole digit and loses 3 zeros, so
    // digits is "123" and point is 1 - 3 = -2.
    return {isNegative, Text::TrimEnd(significant, "0"),
            wholeDigits + exponent - static_cast<int>(all.size() - significant.size())};
  }

  bool IsZero() const { return digits.empty(); }
  const char* Sign() const { return isNegative && !IsZero() ? "-" : ""; }
  // Positions outside the stored digits read as '0', which lets Whole and Fraction pad on either
  // side without bounds checks of their own.
  char DigitAt(int index) const { return index >= 0 && index < std::ssize(digits) ? digits[index] : '0'; }

  // Looks at the first digit cut off and no further. A negative count empties the digits, since
  // DigitAt gives '0' there and nothing rounds up.
  void KeepDigits(int count) {
    const bool roundsUp = DigitAt(count) >= '5';
    digits.resize(std::clamp<int>(count, 0, digits.size()));
    // Rounding up carries by dropping trailing nines and raising the digit before them: 1295 kept
    // to 3 digits becomes 129, then 12, then 13.
    digits = Text::TrimEnd(digits, roundsUp ? "9" : "0");
    if (!roundsUp) return;
    // No digit is left to carry into, so a new leading 1 appears and the point moves right: 9.99
    // kept to 2 digits ends as "1" with point 2, which is 10.
    if (digits.empty()) {
      digits = "0";
      ++point;
    }
    ++digits.back();
  }

  // The index starts below zero when more digits are asked for than exist: 12 with minDigits 4
  // runs from -2 to 1 and gives "0012". The point of a zero has no meaning, so it is left out of
  // the count here and in Fraction.
  std::string Whole(int minDigits) const {
    std::string text;
    for (int i = point - std::max(IsZero() ? 0 : point, minDigits); i < point; ++i) text += DigitAt(i);
    return text;
  }

  // For 0.05 the digits are "5" and point is -1, so count is 1 + 1 = 2 and the text is "05". For
  // 150 the difference is 2 - 3, and minDigits decides.
  std::string Fraction(int minDigits) const {
    const int count = std::max(IsZero() ? 0 : static_cast<int>(digits.size()) - point, minDigits);
    std::string text;
    for (int i = 0; i < count; ++i) text += DigitAt(point + i);
    return text;
  }
};

std::string Plain(const Decimal& number, int minDecimals) {
  const std::string fraction = number.Fraction(minDecimals);
  return number.Sign() + number.Whole(1) + (fraction.empty() ? "" : "." + fraction);
}

// Takes a copy because it sets the point to 1, which makes Plain write one digit before the
// decimals. The width given to fmt includes the sign, hence the extra one: exponent -5 with 2
// digits gives "-05".
std::string Scientific(Decimal number, int minDecimals, char letter, int exponentDigits) {
  const int exponent = number.IsZero() ? 0 : number.point - 1;
  number.point = 1;
  return fmt::format("{}{}{:+0{}}", Plain(number, minDecimals), letter, exponent, exponentDigits + 1);
}

std::string General(const Decimal& number, int maxWholeDigits) {
  // 0.0001 has point -3 and stays plain; 0.00001 has point -4 and becomes "1E-05".
  const bool isPlain = number.IsZero() || (number.point > -4 && number.point <= maxWholeDigits);
  return isPlain ? Plain(number, 0) : Scientific(number, 0, 'E', 2);
}

// A pattern such as "#,##0.0 'km'", taken apart. Each digit place keeps the literal text that follows it.
class Picture {
 public:
  explicit Picture(std::string_view pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
      const char symbol = pattern[i];
      if (symbol == '\\') {
        Literal() += pattern.substr(++i, 1);
      } else if (symbol == '\'' || symbol == '"') {
        // A quote that is not closed takes the rest of the pattern as literal text.
        const size_t end = std::min(pattern.find(symbol, i + 1), pattern.size());
        Literal() += pattern.substr(i + 1, end - i - 1);
        i = end;
      } else {
        Read(symbol);
      }
    }
  }

  Decimal Rounded(Decimal number) const {
    // Scaling must come before rounding, so that the decimals are counted in the number as shown:
    // 0.256 by "0%" moves from point 0 to 2, keeps 2 digits and gives 26. By "0,", 12345 becomes
    // 12.
    number.point += 2 * percents - 3 * trailingCommas;
    number.KeepDigits(number.point + static_cast<int>(decimals.size()));
    return number;
  }

  std::string Write(const Decimal& rounded) const {
    std::string text = prefix;
    const std::string whole = rounded.Whole(minWhole);
    const int places = static_cast<int>(wholes.size());
    // A picture with no whole place and no point is literal text alone and shows no digits.
    const int length = places > 0 || hasPoint ? static_cast<int>(whole.size()) : 0;
    // Positions count down to the units at 1. Surplus digits come out before the first place's
    // literal, and a place without a digit still writes its literal. By "000-0000", 5551234 gets
    // its dash after position 5: "555-1234".
    for (int left = std::max(length, places); left > 0; --left) {
      if (left <= length) text += whole[length - left];
      if (left <= length && isGrouped && left > 1 && left % 3 == 1) text += ',';
      if (left <= places) text += wholes[places - left];
    }
    const std::string fraction = rounded.Fraction(minDecimals);
    if (!fraction.empty()) text += '.';
    for (size_t i = 0; i < decimals.size(); ++i) {
      if (i < fraction.size()) text += fraction[i];
      text += decimals[i];
    }
    return text;
  }

 private:
  std::string& Literal() { return !decimals.empty() ? decimals.back() : !wholes.empty() ? wholes.back() : prefix; }

  void Read(char symbol) {
    if (symbol == '.') {
      hasPoint = true;
    } else if (symbol == ',') {
      // What a comma means depends on what follows. A later whole place turns it into grouping and
      // clears the count; commas still counted at the end divide by a thousand apiece.
      if (!hasPoint && !wholes.empty()) ++trailingCommas;
    } else if (symbol != '0' && symbol != '#') {
      if (symbol == '%') ++percents;
      Literal() += symbol;
    } else if (hasPoint) {
      decimals.emplace_back();
      if (symbol == '0') minDecimals = static_cast<int>(decimals.size());
    } else {
      wholes.emplace_back();
      // Once a '0' has been seen, the places after it are forced too: "0##" writes 5 as "005".
      if (symbol == '0' || minWhole > 0) ++minWhole;
      isGrouped |= trailingCommas > 0;
      trailingCommas = 0;
    }
  }

  std::string prefix;
  std::vector<std::string> wholes;
  std::vector<std::string> decimals;
  int minWhole = 0;
  int minDecimals = 0;
  int percents = 0;
  int trailingCommas = 0;
  bool hasPoint = false;
  bool isGrouped = false;
};

std::string ByPicture(const Decimal& number, std::string_view pattern) {
  const auto sections = Text::Split(pattern, ';');
  const auto has = [&](size_t index) { return index < sections.size() && !sections[index].empty(); };
  const bool hasOwnSign = number.isNegative && has(1);
  const Picture picture(sections[hasOwnSign ? 1 : 0]);
  const Decimal rounded = picture.Rounded(number);
  // The section was chosen by the sign before rounding, so a result of zero chooses again: -0.4 by
  // "+0;-0;0" uses the third section and gives "0". Without a third section the first one serves.
  if (rounded.IsZero()) return Picture(sections[has(2) ? 2 : 0]).Write(rounded);
  return (hasOwnSign ? "" : rounded.Sign()) + picture.Write(rounded);
}

struct LetterPattern {
  char letter = 'G';
  bool isLowerCase = false;
  std::optional<int> precision;

  static std::optional<LetterPattern> Read(std::string_view pattern) {
    if (pattern.empty()) return LetterPattern{};
    const bool isLowerCase = pattern[0] >= 'a' && pattern[0] <= 'z';
    const char letter = isLowerCase ? pattern[0] - 'a' + 'A' : pattern[0];
    // Anything but a letter with at most two digits is left to be read as a picture.
    if (letter < 'A' || letter > 'Z' || pattern.size() > 3) return std::nullopt;
    if (pattern.find_first_not_of("0123456789", 1) != pattern.npos) return std::nullopt;
    return LetterPattern{letter, isLowerCase, Text::ParseInt(pattern.substr(1))};
  }

  bool IsShortest() const { return letter == 'R' || (letter == 'G' && precision.value_or(0) == 0); }
};

// Both callers deal with the shortest form first, so G has a precision by the time it is
// dereferenced here. The integer Format also takes D and X beforehand, which is why they throw for
// a float or double.
std::string ByLetter(Decimal number, const LetterPattern& pattern) {
  const std::string decimals = "." + std::string(pattern.precision.value_or(2), '0');
  switch (pattern.letter) {
    case 'F': return ByPicture(number, "0" + decimals);
    case 'N': return ByPicture(number, "#,0" + decimals);
    case 'P': return ByPicture(number, "#,0" + decimals + "%");
    case 'E':
      // One digit stands before the point, so one more than the precision is kept: 12345 by "E3"
      // keeps 4 digits and gives "1.235E+004".
      number.KeepDigits(pattern.precision.value_or(6) + 1);
      return Scientific(number, pattern.precision.value_or(6), pattern.isLowerCase ? 'e' : 'E', 3);
    case 'G': number.KeepDigits(*pattern.precision); return General(number, *pattern.precision);
    default: throw std::invalid_argument(fmt::format("The pattern '{}' does not fit this number", pattern.letter));
  }
}

template <std::floating_point Float>
std::string FormatFloat(Float value, std::string_view pattern, int digits) {
  // NaN and infinity have no digits for Decimal::Read to take apart, so they must leave before it.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  const auto letter = LetterPattern::Read(pattern);
  if (letter && letter->IsShortest()) {
    return General(Decimal::Read(value < 0, fmt::format("{}", std::abs(value))), kDoubleDigits);
  }
  // The e form has one digit before the point, hence digits - 1 after it. 1.005 prints as
  // "1.00500000000000e+00", so "F2" meets a 5 and gives "1.01".
  const Decimal number = Decimal::Read(value < 0, fmt::format("{:.{}e}", std::abs(value), digits - 1));
  return letter ? ByLetter(number, *letter) : ByPicture(number, pattern);
}

struct ArgumentWriter {
  std::string_view pattern;

  std::string operator()(const std::string& text) const { return text; }
  std::string operator()(bool flag) const { return flag ? "True" : "False"; }
  std::string operator()(DateTime time) const { return pattern.empty() ? time.ToText() : time.Format(pattern); }
  std::string operator()(TimeSpan span) const { return span.ToText(); }
  std::string operator()(auto number) const { return NumberFormat::Format(number, pattern); }
};

std::string FillHole(std::string_view hole, const std::vector<NumberFormat::Argument>& arguments) {
  constexpr int kMaxWidth = 1000;
  const size_t colon = hole.find(':');
  // The pattern is cut off at the colon first, so that the comma in "{0,8:#,##0}" after the colon
  // is not taken for a width.
  const auto place = Text::Split(hole.substr(0, colon), ',');
  const auto index = Text::ParseInt(place[0]);
  const auto width = place.size() > 1 ? Text::ParseInt(place[1]) : 0;
  if (!index || *index < 0 || *index >= std::ssize(arguments) || !width || *width < -kMaxWidth || *width > kMaxWidth) {
    throw std::invalid_argument(fmt::format("Nothing fills {{{}}}", hole));
  }
  const std::string text =
      std::visit(ArgumentWriter{colon == hole.npos ? "" : hole.substr(colon + 1)}, arguments[*index]);
  if (*width == 0) return text;
  // Text longer than the width stays whole, because the padding stops at zero.
  const std::string padding(std::max(std::abs(*width) - static_cast<int>(Text::Length(text)), 0), ' ');
  return *width < 0 ? text + padding : padding + text;
}

}  // namespace

namespace NumberFormat {

std::string Shortest(double value) { return Format(value, ""); }
std::string Shortest(float value) { return Format(value, ""); }
std::string Format(double value, std::string_view pattern) { return FormatFloat(value, pattern, kDoubleDigits); }
std::string Format(float value, std::string_view pattern) { return FormatFloat(value, pattern, kFloatDigits); }

std::string Format(int64_t value, std::string_view pattern) {
  const auto letter = LetterPattern::Read(pattern);
  if (letter && letter->IsShortest()) return std::to_string(value);

  // The minus is trimmed from the text because negating the smallest int64_t would overflow.
  const Decimal number = Decimal::Read(value < 0, Text::TrimStart(std::to_string(value), "-"));
  if (!letter) return ByPicture(number, pattern);
  const int width = std::max(letter->precision.value_or(1), 1);
  if (letter->letter == 'D') return number.Sign() + number.Whole(width);
  if (letter->letter != 'X') return ByLetter(number, *letter);
  // A negative value shows its 64-bit two's complement, also when it came in as an int: -1 gives
  // sixteen f digits.
  const std::string hex = fmt::format("{:0{}x}", static_cast<uint64_t>(value), width);
  return letter->isLowerCase ? hex : Text::ToUpper(hex);
}

std::string Composite(std::string_view format, const std::vector<Argument>& arguments) {
  std::string text;
  for (size_t i = 0; i < format.size(); ++i) {
    const char symbol = format[i];
    if (symbol != '{' && symbol != '}') {
      text += symbol;
    } else if (format.substr(i + 1).starts_with(symbol)) {
      text += format[i++];
    } else {
      const size_t end = format.find('}', i);
      // A lone closing brace finds itself, so end equals i. Doubled braces were taken above, which
      // is how "{{{0}}}" with 5 becomes "{5}".
      if (end == i || end == format.npos) throw std::invalid_argument(fmt::format("Unpaired brace in \"{}\"", format));
      text += FillHole(format.substr(i + 1, end - i - 1), arguments);
      i = end;
    }
  }
  return text;
}

}  // namespace NumberFormat
