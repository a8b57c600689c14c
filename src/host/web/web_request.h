// One HTTP request that never blocks the frame. Fill it in, Send() it, then ask IsDone() once a frame:
// the transfer moves on inside that call. Destroying the request abandons it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class WebResult {
  InProgress,
  Success,
  ConnectionError,      // No answer: unknown host, refused, bad certificate, time-out.
  ProtocolError,        // The server answered with an error status. Text() holds its body.
  DataProcessingError,  // The answer arrived but cannot be decoded, or is too large.
};

// Names and values in order: the headers of a request, or the fields of a form.
using WebFields = std::vector<std::pair<std::string, std::string>>;

class WebRequest {
 public:
  static constexpr const char* kTimeoutError = "Request timeout";

  WebRequest(std::string method, std::string url);
  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) noexcept;
  ~WebRequest();

  // Replaces a header of the same name in any case. A line break in either text throws.
  void SetHeader(const std::string& name, const std::string& value);
  void SetBody(std::string bytes) { body = std::move(bytes); }
  // Sets the body to the URL-encoded fields, and the content type to match unless one is set.
  void SetForm(const WebFields& fields);
  // Real seconds for the whole exchange; 0 waits for ever.
  void SetTimeout(int seconds) { timeout = seconds; }

  const std::string& Method() const { return method; }
  const std::string& Url() const { return url; }
  const WebFields& Headers() const { return headers; }
  const std::string& Body() const { return body; }
  int Timeout() const { return timeout; }

  // A request is sent once; a second call throws.
  void Send();
  bool IsDone();

  WebResult Result() const { return result; }
  int StatusCode() const { return statusCode; }
  // The downloaded bytes, be they text or an image.
  const std::string& Text() const { return text; }
  const std::string& Error() const { return error; }

 private:
  struct Transfer;

  void Finish(int curlCode);

  std::string method;
  std::string url;
  WebFields headers;
  std::string body;
  int timeout = 0;

  std::unique_ptr<Transfer> transfer;
  WebResult result = WebResult::InProgress;
  int statusCode = 0;
  std::string text;
  std::string error;
};

// Percent-encodes everything but letters, digits and "-._~".
std::string UrlEscape(const std::string& text);
