/*
 * Implements the UTF-8 text helpers in two layers. Trimming, splitting, searching and number
 * parsing work directly on bytes, while case mapping, length and repair go through code points.
 * NextCodePoint is the one decoder: ToCodePoints and Truncate advance by it, and FromCodePoints
 * encodes the result again. The only shared state is the locale handle behind case mapping and
 * letter tests, made on first use and kept from then on.
 */
#include "base/text.h"

#include <fmt/format.h>
#include <locale.h>
#include <utf8cpp/utf8.h>
#include <wctype.h>

#include <charconv>
#include <cmath>

namespace {

constexpr char32_t kReplacementCharacter = 0xfffd;

// The C library's Unicode tables, without touching the process's own locale.
locale_t UnicodeTables() {
  // Initialised once, even when several threads arrive together, and never freed because callers
  // may need it until the program ends.
  static const locale_t tables = [] {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    // Without C.UTF-8 the plain C locale still gives a usable handle, but letters beyond ASCII may
    // then keep their case.
    return unicode ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
  }();
  return tables;
}

// Each code point maps to exactly one other, so the number of code points stays the same while the
// byte length may change. A mapping that needs two letters, such as ß to SS, is not made.
std::string MapCodePoints(std::string_view text, wint_t (*map)(wint_t, locale_t)) {
  std::u32string codePoints = Text::ToCodePoints(text);
  for (char32_t& codePoint : codePoints) codePoint = map(codePoint, UnicodeTables());
  return Text::FromCodePoints(codePoints);
}

// Read in place: the start parses every number of the data's texts.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  const size_t first = text.find_first_not_of(Text::kWhiteSpace);
  if (first == std::string_view::npos) return std::nullopt;
  // Some character is known not to be white space here, so the backward search cannot fail and the
  // length is at least one.
  std::string_view digits = text.substr(first, text.find_last_not_of(Text::kWhiteSpace) + 1 - first);
  // from_chars takes no leading plus, so "+5" is read as "5". The plus of "+-5" stays, which makes
  // the parse fail instead of giving -5.
  if (digits.starts_with('+') && !digits.starts_with("+-")) digits.remove_prefix(1);
  Number number{};
  const char* end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, number);
  // Stopping early counts as failure, so "12px" gives nothing rather than 12, as does a number too
  // large for the type.
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  // from_chars also accepts spellings such as "inf" and "nan" in any case. Only these three pass,
  // and since the plus is gone by now, "+Infinity" does too. Integers are always finite and never
  // get past the first test.
  if (!std::isfinite(number) && digits != "NaN" && digits != "Infinity" && digits != "-Infinity") return std::nullopt;
  return number;
}

}  // namespace

namespace Text {

std::string Trim(std::string_view text, std::string_view characters) {
  // TrimEnd reads a view of the temporary string from TrimStart, which lives until the whole
  // expression is done.
  return TrimEnd(TrimStart(text, characters), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
  // When every character is trimmed the search gives npos, and substr would throw for a start
  // beyond the end. The minimum turns that into the size, and so into an empty result.
  return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
  // If nothing is left to keep, npos + 1 wraps around to 0 and the result is empty.
  return std::string(text.substr(0, text.find_last_not_of(characters) + 1));
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(kWhiteSpace) == text.npos; }

std::vector<std::string> Split(std::string_view text, char separator) {
  return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  // An empty separator would be found at position 0 forever, so it skips the loop and the text
  // comes back as one piece.
  while (!separator.empty()) {
    const size_t end = text.find(separator);
    if (end == text.npos) break;
    pieces.emplace_back(text.substr(0, end));
    text.remove_prefix(end + separator.size());
  }
  // The remainder is added even when empty: "a,b," split at a comma gives "a", "b" and "".
  pieces.emplace_back(text);
  return pieces;
}

std::vector<std::string> SplitWords(std::string_view text, std::string_view separators) {
  std::vector<std::string> words;
  for (size_t start = text.find_first_not_of(separators); start != text.npos;) {
    const size_t end = text.find_first_of(separators, start);
    // For the last word end is npos. substr cuts the count to what remains, and the next search
    // from npos finds nothing, which ends the loop.
    words.emplace_back(text.substr(start, end - start));
    start = text.find_first_not_of(separators, end);
  }
  return words;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  return fmt::format("{}", fmt::join(pieces, separator));
}

bool Contains(std::string_view text, std::string_view piece) { return text.find(piece) != text.npos; }

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  // Inserted text is not searched again: replacing "aa" by "b" in "aaa" gives "ba". An empty
  // `from` leaves the text unchanged.
  return Join(Split(text, from), to);
}

std::string ToLower(std::string_view text) { return MapCodePoints(text, towlower_l); }
std::string ToUpper(std::string_view text) { return MapCodePoints(text, towupper_l); }
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Names are nearly always ASCII, and are compared often enough (enums, keys) that converting both
  // to lower case on each call shows; only text with other letters takes the long way.
  constexpr unsigned char kFirstNonAscii = 0x80;
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // One non-ASCII side is enough to need the full mapping, since the Kelvin sign has the ASCII
    // letter k as its lower case. The whole texts are compared, so byte lengths may differ.
    if (x >= kFirstNonAscii || y >= kFirstNonAscii) return ToLower(a) == ToLower(b);
    if (lower(x) != lower(y)) return false;
  }
  // Nothing has an empty lower case, so what is left over can never match.
  return a.size() == b.size();
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return ToLower(text).starts_with(ToLower(prefix));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view piece) {
  return Contains(ToLower(text), ToLower(piece));
}

bool IsValidUtf8(std::string_view text) { return utf8::is_valid(text.begin(), text.end()); }

std::string ToValidUtf8(std::string_view text) {
  return IsValidUtf8(text) ? std::string(text) : FromCodePoints(ToCodePoints(text));
}

std::u32string ToCodePoints(std::string_view text) {
  std::u32string codePoints;
  // Ends for any input, because NextCodePoint moves at least one byte even when it cannot decode.
  for (size_t position = 0; position < text.size();) codePoints += NextCodePoint(text, position);
  return codePoints;
}

std::string FromCodePoints(std::u32string_view codePoints) {
  std::string text;
  for (const char32_t codePoint : codePoints) {
    // utf8::append throws for surrogates and for values above 0x10ffff, so these are replaced
    // first: 0xd800 is written as U+FFFD.
    const bool isValid = codePoint <= 0x10ffff && (codePoint < 0xd800 || codePoint > 0xdfff);
    utf8::append(isValid ? codePoint : kReplacementCharacter, std::back_inserter(text));
  }
  return text;
}

// The position must be below the size of the text: at the end there is nothing to decode, yet it
// would still move on by one.
char32_t NextCodePoint(std::string_view text, size_t& position) {
  auto next = text.begin() + position;
  try {
    const char32_t codePoint = utf8::next(next, text.end());
    position = next - text.begin();
    return codePoint;
  } catch (const utf8::exception&) {
    // Only one byte is skipped, so a valid character right after a broken one is still found. A
    // three-byte sequence cut to two bytes reads as two replacement characters.
    ++position;
    return kReplacementCharacter;
  }
}

size_t Length(std::string_view text) { return ToCodePoints(text).size(); }

std::string Truncate(std::string_view text, size_t maxLength) {
  size_t end = 0;
  // Stepping by code point keeps the cut out of the middle of a character: "héllo" cut to 2 keeps
  // three bytes. The kept bytes are copied as they are, so invalid ones stay and count as one
  // each.
  for (size_t count = 0; count < maxLength && end < text.size(); ++count) NextCodePoint(text, end);
  return std::string(text.substr(0, end));
}

bool IsWhiteSpace(char32_t codePoint) {
  constexpr std::u32string_view kOthers = U"\u0085\u00a0\u1680\u2028\u2029\u202f\u205f\u3000";
  if ((codePoint >= U'\t' && codePoint <= U'\r') || codePoint == U' ') return true;
  if (codePoint >= U'\u2000' && codePoint <= U'\u200a') return true;
  return kOthers.find(codePoint) != kOthers.npos;
}

bool IsLetterOrDigit(char32_t codePoint) { return iswalnum_l(codePoint, UnicodeTables()); }

bool IsWordCharacter(char32_t codePoint) {
  constexpr std::u32string_view kConnectors = U"_\u203f\u2040\u2054\ufe33\ufe34\ufe4d\ufe4e\ufe4f\uff3f";
  // The name is looked up once. A locale without this class gives zero, which iswctype_l answers
  // with false, so combining marks would then not count.
  static const wctype_t combining = wctype_l("combining", UnicodeTables());
  return IsLetterOrDigit(codePoint) || kConnectors.find(codePoint) != kConnectors.npos ||
         iswctype_l(codePoint, combining, UnicodeTables());
}

// The type sets the range: "2147483648" gives nothing here but a value from ParseLong.
std::optional<int> ParseInt(std::string_view text) { return ParseNumber<int>(text); }
std::optional<int64_t> ParseLong(std::string_view text) { return ParseNumber<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseNumber<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseNumber<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
  const std::string word = ToLower(Trim(text));
  // Other words, "1" and "yes" among them, give nothing rather than false.
  if (word != "true" && word != "false") return std::nullopt;
  return word == "true";
}

}  // namespace Text
