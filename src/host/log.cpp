#include "host/log.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/core/demangle.hpp>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "base/process_state.h"
#include "base/text.h"
#include "base/type.h"

namespace {

const std::thread::id mainThread = std::this_thread::get_id();
std::atomic<bool> echoesInfo = true;
std::mutex pendingMutex;
ProcessStatic<std::vector<LogMessage>> pending;
ProcessStatic<Event<const LogMessage&>> subscribers;
bool isDelivering = false;

const char* Prefix(LogType type) {
  switch (type) {
    case LogType::Info: return "";
    case LogType::Warning: return "Warning: ";
    case LogType::Error: return "Error: ";
    case LogType::Exception: return "Exception: ";
  }
  return "";
}

void Echo(LogType type, std::string_view text) {
  const std::string line = fmt::format("{}{}\n", Prefix(type), text);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The function's name where it is exported (the executables export theirs); otherwise an offset, which addr2line
// resolves. Scopes are joined with dots, so that a line names its class as "Class.Method".
std::string FrameText(void* address) {
  Dl_info place{};
  if (!dladdr(address, &place)) return fmt::format("{}", address);
  if (place.dli_sname) return Text::Replace(boost::core::demangle(place.dli_sname), "::", ".");
  return fmt::format("{}+{:#x}", place.dli_fname, static_cast<char*>(address) - static_cast<char*>(place.dli_fbase));
}

void Deliver(const LogMessage& message) {
  // What a subscriber logs is not handed back to the subscribers.
  if (isDelivering) return;
  isDelivering = true;
  subscribers.ForEachHandler([&](const auto& handler) { Log::Guard([&] { handler(message); }); });
  isDelivering = false;
}

// Whether a frame is one of the logger's own, such as Log.Write or the Log.Guard<...> that caught an
// exception. A template's frame names its result type first.
bool IsLoggerFrame(const std::string& frame) {
  const std::string_view name = std::string_view(frame).substr(0, frame.find('('));
  return name.starts_with("Log.") || Text::Contains(name, " Log.");
}

}  // namespace

// Named in the logger's namespace, with external linkage, so that their frames read "Log.Own..." and
// are left out of the trace like the logger's other frames.
namespace Log::Own {

// The stack where the logger was called from. Frames of the stack query itself, such as a
// sanitizer's, may come before the logger's own.
std::string CallerStackTrace() {
  std::string trace = Log::StackTrace();
  const std::vector<std::string> frames = Text::Split(trace, '\n');
  const auto logger = std::ranges::find_if(frames, IsLoggerFrame);
  if (logger == frames.end()) return trace;
  return Text::Join({std::find_if_not(logger, frames.end(), IsLoggerFrame), frames.end()}, "\n");
}

void Write(LogMessage message) {
  if (message.type != LogType::Info || echoesInfo) Echo(message.type, message.text);

  if (message.type >= LogType::Error) message.stackTrace = CallerStackTrace();
  if (std::this_thread::get_id() == mainThread) return Deliver(message);

  const std::lock_guard lock(pendingMutex);
  pending.push_back(std::move(message));
}

}  // namespace Log::Own

std::string Log::StackTrace() {
  std::array<void*, 24> frames{};
  const int count = backtrace(frames.data(), frames.size());
  std::string trace;
  for (int i = 0; i < count; ++i) trace += FrameText(frames[i]) + '\n';
  return trace;
}

void Log::Write(LogType type, std::string_view text) { Own::Write({.type = type, .text = std::string(text)}); }

void Log::Exception(const std::exception& error) {
  Own::Write({.type = LogType::Exception, .text = error.what(), .exceptionType = TypeName(typeid(error))});
}

Event<const LogMessage&>& Log::OnMessage() { return subscribers; }

void Log::DeliverPending() {
  std::vector<LogMessage> messages;
  {
    const std::lock_guard lock(pendingMutex);
    messages.swap(pending);
  }
  for (const LogMessage& message : messages) Deliver(message);
}

void Log::SetEchoInfo(bool echo) { echoesInfo = echo; }
