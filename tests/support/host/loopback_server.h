// An HTTP server on a free loopback port, for tests of anything that talks to a backend. It records
// every request and answers it, on a thread of its own, with what the test's handler returns.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class LoopbackServer {
 public:
  struct Request {
    std::string method;
    std::string target;                          // The path with its query.
    std::map<std::string, std::string> headers;  // Names in lower case.
    std::string body;
  };

  struct Reply {
    std::string body;
    int status = 200;
    std::map<std::string, std::string> headers{};
    bool isSilent = false;  // Holds the connection open without a word until the server stops.
  };

  using Handler = std::function<Reply(const Request&)>;

  explicit LoopbackServer(Handler handler);
  explicit LoopbackServer(Reply reply);
  ~LoopbackServer();

  // The origin, without a trailing slash.
  std::string Url() const;
  std::vector<Request> Requests() const;

  // While held, requests are recorded but wait for their replies until Release(), so that a test can
  // decide what happens before an answer arrives.
  void Hold();
  void Release();

  // An origin on which connections are refused.
  static std::string RefusingUrl();

 private:
  struct State;
  std::unique_ptr<State> state;
};
