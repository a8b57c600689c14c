/*
 * Builds web requests, sends them and turns each outcome into a filled record or an exception. Get
 * and Post prepare the whole request first, then hand it to SendWebRequest, which waits frame by
 * frame. The checks then run from the outside in: transport, body, and the code in the envelope.
 * The codec logs a body it cannot handle before raising the matching BackendException.
 */
#include "framework/services/backend/http_client.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/json.h"
#include "base/text.h"
#include "host/log.h"

namespace {

// Compared as text with the reply's code. A reply that has no code differs from it too, and so
// counts as a failure.
constexpr const char* kSuccessCode = "0";

// The typeid of a reference to a polymorphic object gives its real type, so the text names the
// derived exception and not std::exception.
std::string FullText(const std::exception& error) { return TypeName(typeid(error)) + ": " + error.what(); }

// A timeout arrives as a connection error and is known only by its error text, so that test must
// come before the general connection case.
BackendException TransportFailure(const WebRequest& request) {
  const std::string& error = request.Error();
  if (request.Result() != WebResult::ConnectionError) return BackendException::RequestError(error);
  if (error == WebRequest::kTimeoutError) return BackendException::RequestConnectionTimeoutError(error);
  return BackendException::RequestConnectionError(error);
}

}  // namespace

void BaseResponse::Describe(Description<BaseResponse>& d) {
  d.Field("ret_code", &BaseResponse::retCode);
  d.Field("msg", &BaseResponse::msg);
}

std::string JsonSerializationOption::SerializeObject(const Value& object) const {
  try {
    return ToJson(object);
  } catch (const std::exception& error) {
    Log::Error(fmt::format("Serialization Failure: {}. Error: {}", object.ToText(), FullText(error)));
    throw BackendException::JsonSerializationError(FullText(error));
  }
}

bool JsonSerializationOption::DeserializeObject(const std::string& text, const Type& type, void* record) const {
  // Blank text and a bare "null" mean that there is no record, which is reported as false and not
  // as an error.
  if (const std::string trimmed = Text::Trim(text); trimmed.empty() || trimmed == "null") return false;
  try {
    ReadJsonText(text, type, record);
    // Reached only after a complete read. When the read throws instead, the record may be partly
    // filled.
    return true;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("DeSerialization Failure: {}. Error: {}", text, FullText(error)));
    throw BackendException::JsonDeSerializationError(FullText(error));
  }
}

HttpClient::HeaderMap HttpClient::ToMap(const std::optional<AuthHeaders>& headers) {
  // No headers give an empty map, so the request goes out unsigned.
  if (!headers) return {};
  return {{"token", headers->token}, {"timestamp", headers->timestamp}, {"nonce", headers->nonce}};
}

void HttpClient::AddHeaders(WebRequest& request, const HeaderMap& headers) {
  for (const auto& [name, value] : headers) request.SetHeader(name, value);
}

WebRequest HttpClient::PrepareGetRequest(const std::string& url, const std::optional<AuthHeaders>& headers,
                                         int timeout) {
  WebRequest request("GET", url);
  AddHeaders(request, ToMap(headers));
  request.SetTimeout(timeout);
  return request;
}

WebRequest HttpClient::PreparePostRequest(const std::string& url, const Value& data, const HeaderMap& headers,
                                          int timeout) const {
  WebRequest request("POST", url);
  AddHeaders(request, headers);
  request.SetTimeout(timeout);
  // The data becomes text here, before the routine starts waiting, so it need not outlive the call
  // to Post.
  request.SetBody(ToJson(data));
  request.SetHeader("Content-Type", serializationOption->ContentType());
  return request;
}

// The codec and the request are taken by value, so they live in the coroutine and the HttpClient
// may go away during the wait. The reply is held by reference and must exist until the routine
// ends.
Routine HttpClient::SendWebRequest(std::shared_ptr<const ISerializationOption> codec, WebRequest request,
                                   ReplyTarget reply, bool isSilent) {
  request.Send();
  while (!request.IsDone()) co_await Wait::NextFrame();

  // The silent flag changes only the log level; the failure is raised either way.
  if (request.Result() != WebResult::Success) {
    Log::Write(isSilent ? LogType::Info : LogType::Error, "Error while sending the request: " + request.Error());
    throw TransportFailure(request);
  }
  if (!codec->DeserializeObject(request.Text(), reply.type, reply.record)) {
    throw std::runtime_error("The reply is empty.");
  }
  // The envelope is the base part of the record just filled, so its code can be read only after
  // decoding. The record keeps the reply's data even when this throws.
  if (reply.envelope.retCode != kSuccessCode) throw BackendException(reply.envelope.retCode, reply.envelope.msg);
}
