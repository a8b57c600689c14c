// The client of the backend's JSON interface. A call is a routine: await it to fill the reply record,
// or to have its failure raised, as a BackendException when the client recognises it. There is one
// attempt and no retry.
//
//   ListAbtestsRes reply;
//   co_await client.Get(reply, url, headers);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/collections.h"
#include "base/reflect.h"
#include "framework/services/backend/backend_auth.h"
#include "framework/services/backend/backend_exception.h"
#include "host/routine.h"
#include "host/web/web_request.h"

// The envelope of every reply.
struct BaseResponse {
  static void Describe(Description<BaseResponse>& d);

  OptionalText retCode;  // "0" for success.
  OptionalText msg;
};

namespace Defaults {
inline constexpr int DefaultTimeoutInSec = 20;
}

// The codec of request and reply bodies.
class ISerializationOption {
 public:
  virtual ~ISerializationOption() = default;

  virtual std::string ContentType() const = 0;
  virtual std::string SerializeObject(const Value& object) const = 0;
  // Fills the record; false when the text holds none.
  virtual bool DeserializeObject(const std::string& text, const Type& type, void* record) const = 0;

  template <class T>
  std::optional<T> DeserializeObject(const std::string& text) const {
    T record{};
    return DeserializeObject(text, TypeOf<T>(), &record) ? std::optional(std::move(record)) : std::nullopt;
  }
};

class JsonSerializationOption : public ISerializationOption {
 public:
  using ISerializationOption::DeserializeObject;

  std::string ContentType() const override { return "application/json"; }
  std::string SerializeObject(const Value& object) const override;
  bool DeserializeObject(const std::string& text, const Type& type, void* record) const override;
};

class HttpClient {
 public:
  static constexpr int RequestTimeout = 3;
  using HeaderMap = OrderedMap<std::string, std::string>;

  explicit HttpClient(std::shared_ptr<const ISerializationOption> serializationOption)
      : serializationOption(std::move(serializationOption)) {}

  // A silent call logs a transport failure as information, not as an error.
  template <std::derived_from<BaseResponse> T>
  Routine Get(T& reply, const std::string& url, const std::optional<AuthHeaders>& headers = {},
              int timeout = RequestTimeout, bool isSilent = false) const {
    return Send(PrepareGetRequest(url, headers, timeout), reply, isSilent);
  }
  template <std::derived_from<BaseResponse> T>
  Routine Post(T& reply, const std::string& url, const Value& data, const std::optional<AuthHeaders>& headers = {},
               int timeout = RequestTimeout, bool isSilent = false) const {
    return Send(PreparePostRequest(url, data, ToMap(headers), timeout), reply, isSilent);
  }
  template <std::derived_from<BaseResponse> T>
  Routine Post(T& reply, const std::string& url, const Value& data, const HeaderMap& headers,
               int timeout = RequestTimeout) const {
    return Send(PreparePostRequest(url, data, headers, timeout), reply, false);
  }

 private:
  struct ReplyTarget {
    const Type& type;
    void* record;
    const BaseResponse& envelope;
  };

  template <class T>
  Routine Send(WebRequest request, T& reply, bool isSilent) const {
    return SendWebRequest(serializationOption, std::move(request), {TypeOf<T>(), &reply, reply}, isSilent);
  }

  static HeaderMap ToMap(const std::optional<AuthHeaders>& headers);
  static void AddHeaders(WebRequest& request, const HeaderMap& headers);
  static WebRequest PrepareGetRequest(const std::string& url, const std::optional<AuthHeaders>& headers, int timeout);
  WebRequest PreparePostRequest(const std::string& url, const Value& data, const HeaderMap& headers, int timeout) const;
  static Routine SendWebRequest(std::shared_ptr<const ISerializationOption> codec, WebRequest request,
                                ReplyTarget reply, bool isSilent);

  std::shared_ptr<const ISerializationOption> serializationOption;
};
