// Everyday operations on UTF-8 text. None depends on the device's language, and bytes that are not valid UTF-8 read as
// the replacement character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Text {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string Trim(std::string_view text, std::string_view characters = kWhiteSpace);
std::string TrimStart(std::string_view text, std::string_view characters = kWhiteSpace);
std::string TrimEnd(std::string_view text, std::string_view characters = kWhiteSpace);
// Empty, or white space only.
bool IsBlank(std::string_view text);

// Keeps empty pieces: an empty text gives one.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> Split(std::string_view text, std::string_view separator);
// Splits at any of the characters and drops empty pieces.
std::vector<std::string> SplitWords(std::string_view text, std::string_view separators = kWhiteSpace);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

bool Contains(std::string_view text, std::string_view piece);
// Every occurrence, from left to right.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool ContainsIgnoreCase(std::string_view text, std::string_view piece);

bool IsValidUtf8(std::string_view text);
std::string ToValidUtf8(std::string_view text);
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view codePoints);
// Reads the code point at a byte position inside the text and moves the position past it.
char32_t NextCodePoint(std::string_view text, size_t& position);
// In code points.
size_t Length(std::string_view text);
std::string Truncate(std::string_view text, size_t maxLength);

// Unicode's white space: the ASCII blanks and line breaks, the next-line character, the no-break, wide and narrow
// spaces, and the line and paragraph separators. Zero-width characters are not white space.
bool IsWhiteSpace(char32_t codePoint);
bool IsLetterOrDigit(char32_t codePoint);
// A letter, a digit, a combining mark or a connector such as the underscore.
bool IsWordCharacter(char32_t codePoint);

// The whole text must be the value, apart from white space around it, and must fit. The decimal separator is a point.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace Text
