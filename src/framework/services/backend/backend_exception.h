// The one error type of backend calls, and the table of its codes. Receivers tell the kinds apart by
// comparing codes as text.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "base/reflect.h"

using OptionalText = std::optional<std::string>;

// Defines the numbered error codes and the exception that carries one of them with a message and a
// detail. A code entry is built anew by each factory, and its number is held as text, the same
// form in which a reply brings its code. The exception copes with any of its three parts being
// absent. Its text is derived from the current parts, so changes made through the setters show up
// in the next ToString or what.
class ErrorCodes {
 public:
  // The number becomes text at once: 14000 is held as "14000", ready to compare with an
  // exception's code.
  explicit ErrorCodes(int code, OptionalText msg = {}) : code(std::to_string(code)), msg(std::move(msg)) {}

  const std::string& Code() const { return code; }
  // Empty for the codes the backend answers with, as those entries are made without a text.
  const OptionalText& Msg() const { return msg; }

  // What the backend can answer.
  static ErrorCodes InternalServer() { return ErrorCodes(10000); }
  static ErrorCodes NakamaServer() { return ErrorCodes(10001); }
  static ErrorCodes CursorEncode() { return ErrorCodes(10002); }
  static ErrorCodes JsonSerialization() { return ErrorCodes(11000); }
  static ErrorCodes JsonDeserialization() { return ErrorCodes(11500); }
  static ErrorCodes Validation() { return ErrorCodes(12000); }
  static ErrorCodes CursorDecode() { return ErrorCodes(12001); }
  static ErrorCodes VersionCheckFailed() { return ErrorCodes(12002); }
  static ErrorCodes Expired() { return ErrorCodes(12003); }
  static ErrorCodes VersionParse() { return ErrorCodes(12004); }
  static ErrorCodes VersionMismatch() { return ErrorCodes(12005); }
  static ErrorCodes AlreadyExists() { return ErrorCodes(13000); }
  static ErrorCodes Permission() { return ErrorCodes(13500); }
  static ErrorCodes MaxLimitReached() { return ErrorCodes(13501); }
  static ErrorCodes NotFound() { return ErrorCodes(14000); }
  static ErrorCodes ClanNotFound() { return ErrorCodes(14001); }
  static ErrorCodes Database() { return ErrorCodes(15000); }

  // What the client raises by itself.
  static ErrorCodes ModuleNotFound() { return ErrorCodes(50000, "Module Not Found!"); }
  static ErrorCodes RequestConnection() { return ErrorCodes(50001, "Couldn't send request."); }
  // Shares its message with RequestConnection, so only the code, 50002 against 50001, tells the
  // two apart.
  static ErrorCodes Request() { return ErrorCodes(50002, "Couldn't send request."); }
  static ErrorCodes RequestConnectionTimeout() { return ErrorCodes(50003, "Couldn't send request. Timeout."); }

 private:
  std::string code;
  OptionalText msg;
};

// Deriving from std::exception lets general handlers catch it and read its text through what.
// Handlers that need the code must catch this type before the base.
class BackendException : public std::exception {
 public:
  // JSON for a record that skips the members that fail, in place of failing as a whole.
  struct IgnoreErrors {
    // Members read before a failing one keep their new values, and a failed one keeps what the
    // record held. Nothing is reported, so callers cannot tell which were skipped.
    static void Read(std::string_view json, const Type& type, void* record);
    // Returns an object in any case; it is empty if no member could be written.
    static std::string Write(const Type& type, const void* record);
  };

  static void Describe(Description<BackendException>& d);

  BackendException() = default;
  // The code is optional because a reply may come without one, and that reply is still raised as
  // an error.
  BackendException(OptionalText code, OptionalText msg, OptionalText detail = {})
      : code(std::move(code)), msg(std::move(msg)), detail(std::move(detail)) {}

  static BackendException JsonSerializationError(std::string detail);
  static BackendException JsonDeSerializationError(std::string detail);
  static BackendException RequestConnectionTimeoutError(std::string detail);
  static BackendException RequestConnectionError(std::string detail);
  static BackendException RequestError(std::string detail);
  static BackendException ModuleNotFoundException(std::string detail);

  const OptionalText& Code() const { return code; }
  void SetCode(OptionalText newCode) { code = std::move(newCode); }
  const OptionalText& Msg() const { return msg; }
  void SetMsg(OptionalText newMsg) { msg = std::move(newMsg); }
  const OptionalText& Detail() const { return detail; }
  void SetDetail(OptionalText newDetail) { detail = std::move(newDetail); }

  std::string ToString() const;
  std::string Message() const { return ToString(); }
  const char* what() const noexcept override;

 private:
  OptionalText code;
  OptionalText msg;
  OptionalText detail;
  // Backs the pointer that what returns, and is mutable because what is const. The pointer lives
  // no longer than this exception, and a later call of what after a change may invalidate it.
  mutable std::string message;
};
