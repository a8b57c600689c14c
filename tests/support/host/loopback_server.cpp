/*
 * Serves GET and POST on the loopback address through httplib, listening on a thread that the
 * object owns. Each request is recorded, put to the test's handler, and then waits on a condition
 * until it may be answered. Release and the destructor change the flags behind that wait under the
 * mutex, and then notify it.
 */
#include "support/host/loopback_server.h"

#include <fmt/format.h>
#include <httplib.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kHost = "127.0.0.1";

LoopbackServer::Request Record(const httplib::Request& request) {
  LoopbackServer::Request record{request.method, request.target, {}, request.body};
  for (const auto& [name, value] : request.headers) {
    std::string lowerName = name;
    for (char& letter : lowerName) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    // A header that comes twice keeps the value met last.
    record.headers[lowerName] = value;
  }
  return record;
}

// Sets the variable for the whole process, so that clients which honour it reach the loopback
// address directly even where a proxy is configured.
void BypassProxies() { setenv("no_proxy", kHost, 1); }

}  // namespace

struct LoopbackServer::State {
  httplib::Server server;
  std::thread thread;
  int port = 0;

  std::mutex mutex;
  std::condition_variable changed;
  bool isStopping = false;
  bool isHolding = false;
  std::vector<Request> requests;
};

LoopbackServer::LoopbackServer(Reply reply) : LoopbackServer([reply](const Request&) { return reply; }) {}

LoopbackServer::LoopbackServer(Handler handler) : state(std::make_unique<State>()) {
  BypassProxies();
  const auto serve = [&shared = *state, handler](const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(shared.mutex);
    // The handler runs with the mutex locked: its calls never overlap, and it must not call
    // Requests, Hold or Release itself.
    const Reply reply = handler(shared.requests.emplace_back(Record(request)));
    // Waiting gives the mutex up, so further requests are recorded meanwhile. Release does not
    // free a silent reply, only the stop does.
    shared.changed.wait(lock, [&] { return shared.isStopping || (!reply.isSilent && !shared.isHolding); });
    response.status = reply.status;
    response.body = reply.body;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  };
  state->server.Get(".*", serve).Post(".*", serve);
  state->port = state->server.bind_to_any_port(kHost);
  if (state->port < 0) throw std::runtime_error("No free loopback port.");

  state->thread = std::thread([&server = state->server] { server.listen_after_bind(); });
  while (!state->server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  {
    const std::lock_guard lock(state->mutex);
    // Has to come before the join, as a handler still waiting would keep the server's thread from
    // ending.
    state->isStopping = true;
  }
  state->changed.notify_all();
  state->server.stop();
  state->thread.join();
}

std::string LoopbackServer::Url() const { return fmt::format("http://{}:{}", kHost, state->port); }

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
  const std::lock_guard lock(state->mutex);
  return state->requests;
}

void LoopbackServer::Hold() {
  const std::lock_guard lock(state->mutex);
  state->isHolding = true;
}

void LoopbackServer::Release() {
  {
    const std::lock_guard lock(state->mutex);
    state->isHolding = false;
  }
  state->changed.notify_all();
}

// Starts nothing, and relies on port 1 having no listener.
std::string LoopbackServer::RefusingUrl() {
  BypassProxies();
  return fmt::format("http://{}:1", kHost);
}
