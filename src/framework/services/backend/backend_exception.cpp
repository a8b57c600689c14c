/*
 * Makes the client's own backend errors, turns them into text, and reads or writes JSON records
 * member by member. The named factories all go through Make, which takes code and message from the
 * ErrorCodes table and adds the caller's detail. IgnoreErrors runs each member through Attempt, so
 * one bad member does not cost the others.
 */
#include "framework/services/backend/backend_exception.h"

#include <nlohmann/json.hpp>

#include "base/json.h"

namespace {

BackendException Make(const ErrorCodes& entry, std::string detail) {
  return {entry.Code(), entry.Msg(), std::move(detail)};
}

// Swallows only what derives from std::exception; anything else thrown still reaches the caller.
template <class Step>
void Attempt(Step step) {
  try {
    step();
  } catch (const std::exception&) {
    // Skipping is the point.
  }
}

}  // namespace

void BackendException::IgnoreErrors::Read(std::string_view json, const Type& type, void* record) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object, so
  // the record stays untouched.
  const Json members = Json::parse(json, nullptr, false);
  if (!members.is_object()) return;
  for (const auto& member : members.items()) {
    // Wrapping each member in its own object lets the normal reader handle it alone. In
    // {"a":1,"b":"bad"}, a failing "b" leaves "a" already read.
    const Json alone = Json::object({{member.key(), member.value()}});
    Attempt([&] {
      if (type.create) ReadJson(alone, type, type.create().get());  // A trial, since a failed read may write in part.
      ReadJson(alone, type, record);
    });
  }
}

std::string BackendException::IgnoreErrors::Write(const Type& type, const void* record) {
  Json members = Json::object();
  for (const Member& member : type.members) {
    if (member.kind != Member::Kind::Field) continue;
    Attempt([&] {
      Json value;
      WriteJson(member.type(), member.address(const_cast<void*>(record)), value);
      // Reached only once the value is fully written, so a failing member is left out rather than
      // stored in part.
      members[member.name] = std::move(value);
    });
  }
  return DumpJson(members);
}

void BackendException::Describe(Description<BackendException>& d) {
  d.Field("code", &BackendException::code);
  d.Field("msg", &BackendException::msg);
  d.Field("detail", &BackendException::detail);
}

BackendException BackendException::JsonSerializationError(std::string detail) {
  return Make(ErrorCodes::JsonSerialization(), std::move(detail));
}

BackendException BackendException::JsonDeSerializationError(std::string detail) {
  return Make(ErrorCodes::JsonDeserialization(), std::move(detail));
}

BackendException BackendException::RequestConnectionTimeoutError(std::string detail) {
  return Make(ErrorCodes::RequestConnectionTimeout(), std::move(detail));
}

BackendException BackendException::RequestConnectionError(std::string detail) {
  return Make(ErrorCodes::RequestConnection(), std::move(detail));
}

BackendException BackendException::RequestError(std::string detail) {
  return Make(ErrorCodes::Request(), std::move(detail));
}

BackendException BackendException::ModuleNotFoundException(std::string detail) {
  return Make(ErrorCodes::ModuleNotFound(), std::move(detail));
}

std::string BackendException::ToString() const {
  // Code 50001 with detail "x" gives "Code: 50001, Msg: Couldn't send request., Detail: x". A
  // missing code or message leaves its place blank, while a missing detail drops its label too.
  return "Code: " + code.value_or("") + ", Msg: " + msg.value_or("") + (detail ? ", Detail: " + *detail : "");
}

const char* BackendException::what() const noexcept {
  // The text is kept in a member because the caller gets a bare pointer. It is replaced only when
  // it has changed, so earlier pointers stay valid across repeated calls.
  if (std::string current = ToString(); current != message) message = std::move(current);
  return message.c_str();
}
