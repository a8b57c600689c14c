/*
 * Runs one HTTP exchange through libcurl's multi interface, driven by polling. Send() hands the
 * settings to a Transfer and starts it, IsDone() moves it on, and when libcurl reports the end,
 * Finish() takes over status and body, destroys the Transfer and sets the result. So a request is
 * under way while it has a transfer, and afterwards its result tells how it ended.
 */
#include "host/web/web_request.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <strings.h>

#include <algorithm>
#include <stdexcept>

#include "host/web/network.h"

namespace {

constexpr size_t kLargestDownload = 64 << 20;
constexpr long kMostRedirects = 16;
constexpr int kFirstErrorStatus = 300;  // A redirect that is not followed has not delivered either.

WebFields::iterator FindHeader(WebFields& headers, const std::string& name) {
  return std::ranges::find_if(headers,
                              [&](const auto& header) { return strcasecmp(header.first.c_str(), name.c_str()) == 0; });
}

// Taking fewer bytes than offered makes libcurl abort with CURLE_WRITE_ERROR, which Finish()
// reports as DataProcessingError. That is how a body beyond 64 MiB is stopped.
size_t Collect(char* bytes, size_t, size_t count, void* download) {
  auto& text = *static_cast<std::string*>(download);
  if (text.size() + count > kLargestDownload) return 0;
  text.append(bytes, count);
  return count;
}

}  // namespace

// Lives on the heap because libcurl keeps a pointer to `download`, which must hold its address
// when the WebRequest is moved.
struct WebRequest::Transfer {
  Transfer() {
    if (!multi || !easy) throw std::runtime_error("The HTTP client could not be started.");
  }
  Transfer(const Transfer&) = delete;
  // The easy handle leaves the multi handle before either is cleaned up. The header lines go last,
  // since libcurl uses the list without copying it.
  ~Transfer() {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headerLines);
  }

  void AddHeaderLine(const std::string& line) { headerLines = curl_slist_append(headerLines, line.c_str()); }

  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  curl_slist* headerLines = nullptr;
  std::string download;
};

WebRequest::WebRequest(std::string method, std::string url) : method(std::move(method)), url(std::move(url)) {}
// These are defaulted here, where Transfer is complete, as deleting it through the unique_ptr
// requires.
WebRequest::WebRequest(WebRequest&&) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&&) noexcept = default;
WebRequest::~WebRequest() = default;

void WebRequest::SetHeader(const std::string& name, const std::string& value) {
  // A line break would end the header early and pass the rest off as another; a colon would cut
  // the name short. Values may contain colons.
  if (name.empty() || name.find_first_of(":\r\n") != name.npos || value.find_first_of("\r\n") != value.npos) {
    throw std::invalid_argument("Invalid HTTP header: " + name);
  }
  if (auto known = FindHeader(headers, name); known != headers.end()) headers.erase(known);
  headers.emplace_back(name, value);
}

void WebRequest::SetForm(const WebFields& fields) {
  body.clear();
  for (const auto& [name, value] : fields) {
    // A field adds at least "=", so the body is empty only before the first one. The fields a: "1
    // 2" and b: "x&y" become a=1%202&b=x%26y.
    body += fmt::format("{}{}={}", body.empty() ? "" : "&", UrlEscape(name), UrlEscape(value));
  }
  if (FindHeader(headers, "Content-Type") == headers.end()) {
    SetHeader("Content-Type", "application/x-www-form-urlencoded");
  }
}

void WebRequest::Send() {
  if (transfer || result != WebResult::InProgress) throw std::logic_error("The request has already been sent.");
  transfer = std::make_unique<Transfer>();
  CURL* easy = transfer->easy;

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);  // Giving up must not wait for a slow name lookup.
  // A negative time-out becomes 0, which libcurl takes as no limit.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(std::max(Network::TimeoutOverride().value_or(timeout), 0)));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->download);

  // Headers may be credentials, which a redirect would hand to another host.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, headers.empty() ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);

  if (method != "GET") {
    // The size must come before the copy, or libcurl would measure the body as a C string and stop
    // at a zero byte. Setting the fields also selects POST, so other methods only change the verb.
    // A GET sends no body, even if one was set.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.data());
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  // To libcurl, "Name:" with nothing after it means leaving that header out; "Name;" sends it
  // empty.
  for (const auto& [name, value] : headers) transfer->AddHeaderLine(value.empty() ? name + ";" : name + ": " + value);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerLines);

  curl_multi_add_handle(transfer->multi, easy);
  int running = 0;
  curl_multi_perform(transfer->multi, &running);
}

bool WebRequest::IsDone() {
  if (!transfer) return result != WebResult::InProgress;

  int count = 0;
  // The multi handle holds a single transfer, so a message means that this one has ended. Its code
  // is passed by value, as the message dies with the transfer.
  if (curl_multi_perform(transfer->multi, &count) != CURLM_OK) {
    Finish(CURLE_FAILED_INIT);
  } else if (const CURLMsg* message = curl_multi_info_read(transfer->multi, &count)) {
    Finish(message->data.result);
  }
  return !transfer;
}

void WebRequest::Finish(int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  long status = 0;
  // Status and body are fetched before the reset, which destroys their source. Without any
  // response the status stays 0.
  curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
  statusCode = static_cast<int>(status);
  text = std::move(transfer->download);
  transfer.reset();

  // Failures of the transfer come before the status: a 404 whose body breaks off is a
  // ConnectionError, a complete one a ProtocolError.
  if (code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WRITE_ERROR) {
    result = WebResult::DataProcessingError;
    error = curl_easy_strerror(code);
  } else if (code != CURLE_OK) {
    result = WebResult::ConnectionError;
    error = code == CURLE_OPERATION_TIMEDOUT ? kTimeoutError : curl_easy_strerror(code);
  } else if (statusCode >= kFirstErrorStatus) {
    result = WebResult::ProtocolError;
    error = fmt::format("HTTP status {}", statusCode);
  } else {
    result = WebResult::Success;
  }
}

std::string UrlEscape(const std::string& text) {
  // The string comes from libcurl's allocator, so curl_free must release it, also when copying it
  // throws.
  const std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free);
  if (!escaped) throw std::bad_alloc();
  return escaped.get();
}
