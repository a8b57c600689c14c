// One console line split into words: the instruction and its arguments. Words are split at any white
// space, the no-break and wide spaces of Unicode included; a word in double quotes may hold it. The console window also
// uses it to find the word under the caret and to write a chosen completion back. Positions and lengths count
// characters, not bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Token {
 public:
  Token(std::u32string raw, int32_t startIndex, int32_t tokenIndex);

  // Without the double quotes at either end.
  std::string Text() const;
  std::string RawText() const;
  bool IsDoubleQuoted() const;

  int32_t StartIndex() const { return startIndex; }
  int32_t Length() const { return static_cast<int32_t>(raw.size()); }
  int32_t TokenIndex() const { return tokenIndex; }

 private:
  std::u32string raw;
  int32_t startIndex = 0;
  int32_t tokenIndex = 0;
};

class Statement {
 public:
  // With the flag, a line that ends in white space gets one more, empty, token at its end: the word
  // about to be typed.
  explicit Statement(const std::string& text, bool addTokenIfHasSpaceAtTheEnd = false);

  std::string Text() const;
  void SetText(const std::string& text);

  int32_t Length() const { return static_cast<int32_t>(tokens.size()); }
  const Token& operator[](int32_t index) const { return tokens.at(index); }
  std::string Instruction() const { return tokens.at(0).Text(); }
  std::vector<std::string> Arguments() const;

  // The token that holds the character, the first for a position at or before the start, else the last.
  const Token* GetTokenAt(int32_t charIndex) const;
  // Writes the value over the token, in quotes when it needs them; past the last token it is appended.
  void ReplaceToken(int32_t index, const std::string& value);

 private:
  void RefreshTokens();

  std::u32string text;
  std::vector<Token> tokens;
  bool addTokenIfHasSpaceAtTheEnd = false;
};
