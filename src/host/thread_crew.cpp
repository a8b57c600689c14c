/*
 * Shares a piece of work between the calling thread and helpers that sleep until woken. Run
 * publishes a pointer to the work and a number of open places; each helper in Serve takes a place,
 * works unlocked and reports back under `mutex`. `turn` admits one leading thread at a time, while
 * `mutex` guards what leader and helpers both touch.
 */
#include "host/thread_crew.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>

namespace {

// The crews whose runs the calling thread leads, innermost first. A run asked of one of them from
// within its own work goes alone, since the thread already holds that crew's turn.
struct Lead {
  const ThreadCrew* crew;
  const Lead* outer;
};
thread_local const Lead* innermostLead = nullptr;

bool Leads(const ThreadCrew& crew) {
  for (const Lead* lead = innermostLead; lead; lead = lead->outer) {
    if (lead->crew == &crew) return true;
  }
  return false;
}

// Runs the work and returns what it threw, if anything.
std::exception_ptr FailureOf(const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

ThreadCrew::~ThreadCrew() {
  {
    const std::lock_guard lock(mutex);
    isStopping = true;
  }
  wake.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void ThreadCrew::Run(int helpers, const std::function<void()>& work) {
  // Must come before the lock is tried: `try_lock` on a std::mutex that the same thread holds is
  // undefined.
  if (Leads(*this)) return work();
  const std::unique_lock ownTurn(turn, std::try_to_lock);
  helpers = ownTurn ? std::clamp(helpers, 0, size) : 0;
  if (helpers == 0) return work();
  const Lead lead{this, innermostLead};
  innermostLead = &lead;
  // Unlinks `lead` even when the run throws; otherwise `innermostLead` would point into a dead
  // stack frame.
  const struct Restore {
    const Lead* outer;
    ~Restore() { innermostLead = outer; }
  } restore{lead.outer};

  {
    const std::lock_guard lock(mutex);
    while (std::ssize(threads) < helpers) threads.emplace_back([this] { Serve(); });
    // Borrowed, not copied: the caller's function outlives its use because Run waits for `running`
    // to reach 0.
    this->work = &work;
    waiting = helpers;
    failure = nullptr;
  }
  wake.notify_all();

  std::exception_ptr own = FailureOf(work);
  std::unique_lock lock(mutex);
  // Withdraws the places not yet taken, so a helper that wakes late goes back to sleep and never
  // reads the cleared `work`.
  waiting = 0;
  finished.wait(lock, [this] { return running == 0; });
  this->work = nullptr;
  if (!own) own = std::exchange(failure, nullptr);
  lock.unlock();
  if (own) std::rethrow_exception(own);
}

void ThreadCrew::ForEach(size_t count, int64_t work, int64_t grain, const std::function<void(size_t)>& each) {
  std::atomic<size_t> next = 0;
  Run(HelpersFor(count, work, grain), [&] {
    // A run that throws takes no more indices; the other runs carry on with those left.
    for (size_t index; (index = next.fetch_add(1)) < count;) each(index);
  });
}

int ThreadCrew::HelpersFor(size_t count, int64_t work, int64_t grain) const {
  static const int64_t cores = std::max<int64_t>(std::thread::hardware_concurrency(), 1);
  if (count < 2 || grain <= 0 || work < grain) return 0;
  const int64_t beyondFirst = static_cast<int64_t>(std::min<size_t>(count - 1, static_cast<size_t>(size)));
  // With 10 indices, work 1000, grain 300, a crew of 4 and 8 cores, the least of 4, 4, 7 and 3
  // gives 3 helpers.
  return static_cast<int>(std::min<int64_t>({int64_t{size}, beyondFirst, cores - 1, work / grain}));
}

int ThreadCrew::Started() const {
  const std::lock_guard lock(mutex);
  return static_cast<int>(threads.size());
}

void ThreadCrew::Serve() {
  std::unique_lock lock(mutex);
  while (true) {
    wake.wait(lock, [this] { return isStopping || waiting > 0; });
    if (isStopping) return;
    --waiting;
    ++running;
    const std::function<void()>& task = *work;
    lock.unlock();
    const std::exception_ptr thrown = FailureOf(task);
    lock.lock();
    if (thrown && !failure) failure = thrown;
    if (--running == 0) finished.notify_all();
  }
}
