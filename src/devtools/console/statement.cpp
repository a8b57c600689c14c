#include "devtools/console/statement.h"

#include <algorithm>

#include "base/text.h"

Token::Token(std::u32string raw, int32_t startIndex, int32_t tokenIndex)
    : raw(std::move(raw)), startIndex(startIndex), tokenIndex(tokenIndex) {}

std::string Token::Text() const {
  size_t first = 0;
  size_t last = raw.size();
  while (first < last && raw[first] == U'"') ++first;
  while (last > first && raw[last - 1] == U'"') --last;
  return Text::FromCodePoints(std::u32string_view(raw).substr(first, last - first));
}

std::string Token::RawText() const { return Text::FromCodePoints(raw); }

bool Token::IsDoubleQuoted() const { return !raw.empty() && (raw.front() == U'"' || raw.back() == U'"'); }

Statement::Statement(const std::string& text, bool addTokenIfHasSpaceAtTheEnd)
    : text(Text::ToCodePoints(text)), addTokenIfHasSpaceAtTheEnd(addTokenIfHasSpaceAtTheEnd) {
  RefreshTokens();
}

std::string Statement::Text() const { return Text::FromCodePoints(text); }

void Statement::SetText(const std::string& newText) {
  text = Text::ToCodePoints(newText);
  RefreshTokens();
}

std::vector<std::string> Statement::Arguments() const {
  std::vector<std::string> arguments;
  for (size_t i = 1; i < tokens.size(); ++i) arguments.push_back(tokens[i].Text());
  return arguments;
}

void Statement::RefreshTokens() {
  tokens.clear();
  size_t at = 0;
  while (at < text.size()) {
    if (Text::IsWhiteSpace(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    // A quoted word needs something inside and a closing quote; otherwise the quote starts a plain word.
    if (text[at] == U'"') {
      const size_t closing = text.find(U'"', at + 1);
      if (closing != std::u32string::npos && closing > at + 1) end = closing + 1;
    }
    if (end == at) {
      while (end < text.size() && !Text::IsWhiteSpace(text[end])) ++end;
    }
    tokens.emplace_back(text.substr(at, end - at), static_cast<int32_t>(at), static_cast<int32_t>(tokens.size()));
    at = end;
  }
  if (addTokenIfHasSpaceAtTheEnd && !text.empty() && Text::IsWhiteSpace(text.back()))
    tokens.emplace_back(std::u32string(), static_cast<int32_t>(text.size()), static_cast<int32_t>(tokens.size()));
}

const Token* Statement::GetTokenAt(int32_t charIndex) const {
  if (tokens.empty()) return nullptr;
  if (charIndex <= 0) return &tokens.front();
  for (const Token& token : tokens) {
    if (token.StartIndex() <= charIndex && charIndex < token.StartIndex() + token.Length()) return &token;
  }
  return &tokens.back();
}

void Statement::ReplaceToken(int32_t index, const std::string& value) {
  std::u32string replacement = Text::ToCodePoints(value);
  if (index >= 0 && index < Length()) {
    const Token& token = tokens[index];
    if (token.IsDoubleQuoted() || std::ranges::any_of(replacement, Text::IsWhiteSpace))
      replacement = U"\"" + replacement + U"\"";
    if (index == Length() - 1) replacement += U' ';
    text.replace(token.StartIndex(), token.Length(), replacement);
  } else {
    text += replacement + U' ';
  }
  RefreshTokens();
}
