// Work done on another thread while the frames go on. The main thread asks IsCompleted() once a frame
// and then takes the result. The work must own everything it touches; of the host it may use the log.
#pragma once

#include <chrono>
#include <exception>
#include <future>
#include <utility>

#include "host/host.h"

template <class T>
class WorkerTask {
 public:
  template <class Work>
  explicit WorkerTask(Work work) : outcome(std::async(std::launch::async, std::move(work))) {}

  // On a virtual clock this waits for the work, so that a play-through does not depend on the machine.
  bool IsCompleted() const {
    if (Application::IsOnVirtualClock()) outcome.wait();
    return outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  // Whether the work has ended with an error.
  bool IsFaulted() const {
    try {
      if (IsCompleted()) outcome.get();
      return false;
    } catch (const std::exception&) {
      return true;
    }
  }

  // Waits if need be, and throws what the work threw. Dropping an unfinished task waits for it too.
  decltype(auto) Result() const { return outcome.get(); }

 private:
  std::shared_future<T> outcome;
};
