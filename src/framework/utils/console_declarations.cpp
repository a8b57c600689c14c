/*
 * Turns console text into typed values and back, assembles the declarations of console operations,
 * and sends output lines to a replaceable sink. Numbers and booleans are trimmed and must be used
 * up whole, while text and enum names are taken exactly as typed; input that does not fit gives an
 * empty optional, not an exception. An operation is built by chained calls that store their
 * arguments, and GetParameters later joins names, types and descriptions.
 */
#include "framework/utils/console_declarations.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/process_state.h"
#include "host/log.h"

namespace {

std::string Trimmed(const std::string& text) {
  const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), isBlank);
  auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
  // For text that is all blanks, first stands at the end and last at the beginning; the comparison
  // turns that reversed range into an empty string.
  return first < last ? std::string(first, last) : std::string();
}

std::string Lowered(std::string text) {
  // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast to unsigned char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<int32_t> ParseInteger(const std::string& text) {
  std::string digits = Trimmed(text);
  // One sign at most: from_chars takes a minus, but not a plus, and "+-1" is no number.
  if (!digits.empty() && digits.front() == '+') {
    digits.erase(0, 1);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) return std::nullopt;
  }
  if (digits.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Both tests are needed: "2147483648" is out of range and sets the error, while "12a" parses as
  // 12 and is caught only by the leftover character.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Decimal notation with a period and an optional exponent; commas group digits and are skipped.
template <class Floating>
std::optional<Floating> ParseFloating(const std::string& text) {
  // Commas are dropped wherever they stand, with no check of group sizes: "1,234.5" becomes 1234.5
  // and "1,2" becomes 12.
  std::string number;
  for (char c : Trimmed(text)) {
    if (c != ',') number += c;
  }
  // The shape is checked by hand before from_chars runs, because from_chars would also take words
  // such as "inf" and "nan".
  size_t at = 0;
  const auto digitsFrom = [&number](size_t& position) {
    const size_t start = position;
    while (position < number.size() && std::isdigit(static_cast<unsigned char>(number[position]))) ++position;
    return position - start;
  };
  if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
  // Digits on both sides of the period are counted together, so "5." and ".5" pass while "." alone
  // does not.
  size_t mantissa = digitsFrom(at);
  if (at < number.size() && number[at] == '.') {
    ++at;
    mantissa += digitsFrom(at);
  }
  if (mantissa == 0) return std::nullopt;
  if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
    ++at;
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
    // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
    if (digitsFrom(at) == 0) return std::nullopt;
  }
  if (at != number.size()) return std::nullopt;

  // from_chars takes no leading plus, so it is stepped over. Calling front is valid here because
  // at least one digit has been found.
  const char* first = number.data() + (number.front() == '+' ? 1 : 0);
  Floating value = 0;
  const auto [end, error] = std::from_chars(first, number.data() + number.size(), value);
  // The range depends on the type asked for: "1e39" is too large for a float and gives nothing,
  // but is accepted as a double.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string ConsoleTypeName(ConsoleType type) {
  switch (type) {
    case ConsoleType::Text: return "std::string";
    case ConsoleType::Int: return "int32_t";
    case ConsoleType::Float: return "float";
    case ConsoleType::Double: return "double";
    case ConsoleType::Bool: return "bool";
    case ConsoleType::Enum: return "enum";
  }
  return "?";
}

std::optional<ConsoleValue> ParseConsoleValue(ConsoleType type, const std::string& text,
                                              const std::vector<std::string>& enumNames) {
  switch (type) {
    case ConsoleType::Text: return ConsoleValue(text);
    case ConsoleType::Int:
      if (auto value = ParseInteger(text)) return ConsoleValue(*value);
      return std::nullopt;
    case ConsoleType::Float:
      if (auto value = ParseFloating<float>(text)) return ConsoleValue(*value);
      return std::nullopt;
    case ConsoleType::Double:
      if (auto value = ParseFloating<double>(text)) return ConsoleValue(*value);
      return std::nullopt;
    case ConsoleType::Bool: {
      const std::string word = Lowered(Trimmed(text));
      if (word == "true") return ConsoleValue(true);
      if (word == "false") return ConsoleValue(false);
      return std::nullopt;
    }
    case ConsoleType::Enum: {
      // Letter case and blanks count here. The value kept is the position in the list, so with the
      // names Low and High, "High" gives 1; FormatConsoleValue needs the same list in the same
      // order to turn it back.
      const auto found = std::find(enumNames.begin(), enumNames.end(), text);
      if (found == enumNames.end()) return std::nullopt;
      return ConsoleValue(static_cast<int32_t>(found - enumNames.begin()));
    }
  }
  return std::nullopt;
}

std::string FormatConsoleValue(const ConsoleValue& value, const std::vector<std::string>& enumNames) {
  return std::visit(
      [&enumNames](const auto& held) -> std::string {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return held;
        } else if constexpr (std::is_same_v<T, bool>) {
          // The capital letter does not stop ParseConsoleValue from reading this back, as it
          // lowers the word first.
          return held ? "True" : "False";
        } else if constexpr (std::is_same_v<T, int32_t>) {
          // Plain integers and enum positions share int32_t, and a non-empty name list marks the
          // enum case. A position outside the list is printed as a number: with two names, 1 gives
          // the second name and 2 gives "2".
          if (!enumNames.empty() && held >= 0 && held < static_cast<int32_t>(enumNames.size())) return enumNames[held];
          return fmt::format("{}", held);
        } else {
          return fmt::format("{}", held);
        }
      },
      value);
}

ConsoleOperation ConsoleOperation::Completer(std::string name, ConsoleCompleter completer) {
  ConsoleOperation operation;
  operation.name = std::move(name);
  // One type and one name are set together, so that GetParameters finds equal counts.
  operation.parameterTypes = {ConsoleType::Text};
  operation.parameterNames = {"text"};
  operation.completer = std::move(completer);
  return operation;
}

ConsoleOperation& ConsoleOperation::Command(std::string id) {
  commands.push_back(std::move(id));
  return *this;
}

ConsoleOperation& ConsoleOperation::Description(std::string text) {
  description = std::move(text);
  return *this;
}

ConsoleOperation& ConsoleOperation::Parameters(std::vector<std::string> names) {
  parameterNames = std::move(names);
  return *this;
}

ConsoleOperation& ConsoleOperation::ParameterDescription(const std::string& parameterName, std::string text) {
  // Kept by name and matched only in GetParameters, so a description may be given before the
  // parameters are named.
  parameterDescriptions.emplace_back(parameterName, std::move(text));
  return *this;
}

ConsoleOperation& ConsoleOperation::Completes(std::string commandId, std::string parameterName) {
  completerTargets.push_back({std::move(commandId), std::move(parameterName)});
  return *this;
}

ConsoleOperation& ConsoleOperation::QuickAccess(std::string category, int32_t priority) {
  quickAccesses.push_back({category.empty() ? "Default" : std::move(category), priority});
  return *this;
}

std::vector<ConsoleParameterDeclaration> ConsoleOperation::GetParameters() const {
  // Types and names are set separately, so their counts are compared here, before one index is
  // used for both lists.
  if (parameterNames.size() != parameterTypes.size())
    throw std::logic_error(fmt::format("The console operation {} names {} of its {} parameters", name,
                                       parameterNames.size(), parameterTypes.size()));
  std::vector<ConsoleParameterDeclaration> parameters;
  for (size_t i = 0; i < parameterNames.size(); ++i) {
    ConsoleParameterDeclaration& parameter = parameters.emplace_back();
    parameter.name = parameterNames[i];
    parameter.type = parameterTypes[i];
    for (const auto& [parameterName, text] : parameterDescriptions) {
      // The search goes on after a match, so when a parameter is described twice the later text
      // wins.
      if (parameterName == parameter.name) parameter.description = text;
    }
  }
  return parameters;
}

namespace ConsoleOutput {

namespace {
// Returned by reference so that SetSink can replace the stored function and Line sees the change.
std::function<void(const std::string&)>& Sink() { return ProcessState<std::function<void(const std::string&)>>(); }
}  // namespace

// Setting an empty function sends later lines back to the log.
void SetSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

void Line(const std::string& line) {
  if (Sink()) {
    Sink()(line);
  } else {
    Log::Info(line);
  }
}

}  // namespace ConsoleOutput
