/*
 * Finished pieces stay listed and are called again on every pass; the first that wants more ends
 * the pass, holding back those added after it.
 */
#include "host/spare_time.h"

#include <vector>

#include "base/process_state.h"

namespace {

struct Pieces {
  std::vector<std::function<bool(SpareTime::Deadline)>> work;
};

}  // namespace

namespace SpareTime {

void Add(std::function<bool(Deadline)> work) { ProcessState<Pieces>().work.push_back(std::move(work)); }

bool Use(Deadline deadline) {
  for (const auto& piece : ProcessState<Pieces>().work) {
    if (!piece(deadline)) return false;
  }
  return true;
}

}  // namespace SpareTime
