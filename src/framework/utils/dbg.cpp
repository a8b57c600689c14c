/*
 * Turns a message, its arguments and its call site into one log line for the host log. Write fills
 * the placeholders, puts the frame number and the class in front, and wraps the result in a color
 * tag if one was given. The class name is cut out of the calling function's signature text.
 */
#include "framework/utils/dbg.h"

#include <fmt/format.h>

#include "base/process_state.h"
#include "base/text.h"
#include "host/time.h"

namespace {

// "std::vector<int> Pool<T>::Get(int) const" gives "Pool::Get". A lambda counts as the function that holds it.
std::string QualifiedName(std::string_view signature) {
  std::string name;
  int depth = 0;
  for (const char symbol : signature) {
    // Stops before the symbol of an operator, so that the "<" of "Foo::operator<" is not taken for
    // a template bracket.
    if (name.ends_with("::operator") && !Text::IsWordCharacter(symbol)) break;
    if (symbol == '<') {
      ++depth;
    } else if (symbol == '>') {
      --depth;
    } else if (depth == 0) {
      if (symbol == '(') break;
      name += symbol;
    }
  }
  // Cuts off the return type. Without a separator, npos + 1 is 0 and the whole name stays.
  return name.substr(name.find_last_of(" *&") + 1);
}

std::string Filled(std::string_view text, fmt::format_args args) {
  if (!args.get(0)) return std::string(text);
  try {
    return fmt::vformat(text, args);
  } catch (const fmt::format_error&) {
    // A malformed text or a placeholder without an argument costs only the formatting, never the
    // line.
    return std::string(text);
  }
}

}  // namespace

namespace StringLoggingExtensions {

std::string Colored(std::string_view message, std::string_view colorCode) {
  return fmt::format("<color=#{}>{}</color>", colorCode, message);
}

std::string Sized(std::string_view message, int size) { return fmt::format("<size={0}>{1}</size>", size, message); }
std::string Bold(std::string_view message) { return fmt::format("<b>{}</b>", message); }
std::string Italics(std::string_view message) { return fmt::format("<i>{}</i>", message); }

}  // namespace StringLoggingExtensions

// The initializer also registers the reset, so each process state reset turns informational lines
// off again.
std::atomic<bool> Dbg::isLoggable = [] {
  OnEveryProcessStateReset([] { isLoggable = false; });
  return false;
}();

std::string Dbg::CurrentClass(std::source_location caller) {
  std::vector<std::string> scopes = Text::Split(QualifiedName(caller.function_name()), "::");
  // Drops the function's own name: "Pool::Get" leaves "Pool", and a free function leaves nothing.
  scopes.pop_back();
  std::erase(scopes, "{anonymous}");
  return scopes.empty() ? "[NoClass]" : "[" + scopes.back() + "]";
}

void Dbg::Write(const Style& style, const Message& message, fmt::format_args args) {
  const int frame = style.timing == kAsync ? -1 : Time::FrameCount();
  std::string line = fmt::format("[{0}] {1}{2}", frame, CurrentClass(message.caller), Filled(message.text, args));
  if (style.color) line = StringLoggingExtensions::Colored(line, style.color->code);
  ::Log::Write(style.level, line);
}
