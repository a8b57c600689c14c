/*
 * Sends log lines, exceptions and custom keys to the Crashlytics SDK and writes a copy of each
 * report to the debug log. The constructor does no more than subscribe to Firebase's readiness.
 * When that comes, OnFirebaseReady sets the session's keys and begins to listen to the host's log.
 * Exceptions seen there are counted, and the first goes out through the same Log and Exception
 * methods that other code calls.
 */
#include "framework/services/crashlytics_service.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/text.h"
#include "base/type.h"
#include "framework/services/firebase_service.h"
#include "framework/services/user/user_service.h"
#include "framework/utils/dbg.h"
#include "host/log.h"
#include "host/time.h"

namespace {

std::string Timestamp() { return std::to_string(Time::UtcNow().ToUnixMilliseconds()); }

std::string KeysText(const IErrorReportingService::Keys& keys) {
  std::string text;
  for (const auto& [key, value] : keys) text += fmt::format("\n{}={}", key, value.ToText());
  return text;
}

// Its type and message, and the stack trace that it brings along.
std::string ExceptionText(const std::exception& exception) {
  std::string text = TypeName(typeid(exception)) + ": " + exception.what();
  // A cross-cast: the exception's type may derive from both bases, which are unrelated to each
  // other. The pointer form gives null for an exception without a trace, where a reference cast
  // would throw.
  const auto* traced = dynamic_cast<const ITracedError*>(&exception);
  if (traced && !traced->StackTrace().empty()) text += "\n" + traced->StackTrace();
  return text;
}

}  // namespace

CrashlyticsService::CrashlyticsService(FirebaseService& firebaseService, IUserService& userService)
    : userService(userService) {
  firebaseService.OnReady.Add({this, &CrashlyticsService::OnFirebaseReady});
}

void CrashlyticsService::OnFirebaseReady() {
  sdk->SetCustomKey("init_timestamp", Timestamp());
  sdk->SetCustomKey("user_id", userService.GetUserId());
  Log("App initialized", {});
  // Exceptions logged before this point are not counted, since the listener is added last.
  Log::OnMessage().Add(this, &CrashlyticsService::ApplicationOnLogMessageReceived);
}

void CrashlyticsService::ApplicationOnLogMessageReceived(const LogMessage& message) {
  if (message.type != LogType::Exception) return;
  // The count goes up before anything is reported, so if reporting itself logged an exception, the
  // nested call would see 2 and stop below. Later exceptions update just the key.
  sdk->SetCustomKey("numberOfExceptions", std::to_string(++noOfExceptions));
  if (noOfExceptions > 1) return;

  // The condition as an engine gives it for an exception: its type, then its message.
  const std::string condition =
      message.exceptionType.empty() ? message.text : message.exceptionType + ": " + message.text;
  const std::string opening = "First exception in session.\nLog: " + condition;
  Log(opening + "\nStacktrace: " + message.stackTrace, {});
  Exception(opening + " | Stacktrace: " + message.stackTrace, {});
}

// Leaves out the frames of the query and the reporter's own, which a trace names "CrashlyticsService.Method".
std::string CrashlyticsService::CallerStackTrace() {
  constexpr size_t kFramesOfTheQuery = 2;
  std::vector<std::string> lines = Text::Split(Log::StackTrace(), '\n');
  lines.erase(lines.begin(), lines.begin() + std::min(lines.size(), kFramesOfTheQuery));

  // With the frames of the query gone, a trace of "CrashlyticsService.Exception", "Shop.Buy",
  // "Main.Run" becomes "Shop.Buy", "Main.Run". If no other frame is found, the lines stay as they
  // are.
  const auto caller = std::ranges::find_if(
      lines, [](const std::string& line) { return !line.empty() && !Text::Contains(line, "CrashlyticsService."); });
  if (caller != lines.end()) lines.erase(lines.begin(), caller);
  return Text::Join(lines, "\n");
}

void CrashlyticsService::Log(const std::string& message, const Keys& keys) {
  SetKeys(keys);
  sdk->Log(message);
  Dbg::Log("{}\nKeys:\n{}", message, KeysText(keys));
}

void CrashlyticsService::Exception(const std::string& exception, const Keys& keys) {
  SetKeys(keys);
  // A plain text carries no trace, so the caller's is taken here. The other overload passes its
  // exception on unchanged.
  const std::string stackTrace = CallerStackTrace();
  sdk->LogException(CustomException(exception, stackTrace));
  Dbg::LogError("{}\nStackTrace:\n{}\nKeys:\n{}", exception, stackTrace, KeysText(keys));
}

void CrashlyticsService::Exception(const std::exception& exception, const Keys& keys) {
  SetKeys(keys);
  sdk->LogException(exception);
  Dbg::LogError("{}\nKeys:\n{}", ExceptionText(exception), KeysText(keys));
}

void CrashlyticsService::SetKeys(const Keys& keys) {
  sdk->SetCustomKey("last_timestamp", Timestamp());
  for (const auto& [key, value] : keys) sdk->SetCustomKey(key, value.ToText());
}
