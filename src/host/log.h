// The platform log. Any thread may write; lines go to standard error at once, and to subscribers on
// the main thread.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "base/event.h"

enum class LogType { Info, Warning, Error, Exception };

struct LogMessage {
  LogType type = LogType::Info;
  std::string text;
  // Where an error or exception was logged, from the logger's caller on; empty for other lines.
  std::string stackTrace;
  // An exception's type, as TypeName gives it; empty for other lines.
  std::string exceptionType;
};

namespace Log {

void Write(LogType type, std::string_view text);
inline void Info(std::string_view text) { Write(LogType::Info, text); }
inline void Warning(std::string_view text) { Write(LogType::Warning, text); }
inline void Error(std::string_view text) { Write(LogType::Error, text); }
void Exception(const std::exception& error);
// The current call stack, a frame a line, starting with this function. A frame reads "Scope.Class.Method(...)".
std::string StackTrace();

Event<const LogMessage&>& OnMessage();
// Hands subscribers what other threads have written. The loop calls it every frame.
void DeliverPending();
// Tests keep informational lines off standard error.
void SetEchoInfo(bool echo);

// Runs the call, and logs as an exception whatever escapes it. Returns whether nothing did.
template <class Call>
bool Guard(Call&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& error) {
    Exception(error);
    return false;
  }
}

}  // namespace Log
