// A few threads that join the calling one in a piece of work and sleep in between, for work done in
// every frame, where starting threads each time would cost more than they save.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ThreadCrew {
 public:
  explicit ThreadCrew(int size) : size(size) {}
  ThreadCrew(const ThreadCrew&) = delete;
  ~ThreadCrew();

  // Runs `work` on the calling thread and at once on up to `helpers` threads of the crew, and returns
  // when every run has ended, throwing what the first that failed threw. The work shares itself out
  // among its runs: once the caller's own run ends, a helper that has not begun yet is not waited for.
  // While the crew works for another thread, the caller's run is the only one.
  void Run(int helpers, const std::function<void()>& work);

  // Calls `each` with every index below `count`, each once, taken in order by whichever thread is
  // free, on the calling thread and on as many helpers as `HelpersFor` allows, and returns as `Run`
  // does. `work` is how much there is to do, in a unit of the caller's, of which `grain` is worth
  // waking a helper for.
  void ForEach(size_t count, int64_t work, int64_t grain, const std::function<void(size_t)>& each);
  // The one rule for when a helper is worth waking: once for each `grain` of `work`, since waking one
  // and putting it back to sleep costs the machine far more than it shows. No more helpers than the
  // crew has, than indices beyond the caller's first, or than the machine has cores beside the
  // caller's. A `grain` is the work that takes about as long as waking a helper costs, about a
  // millisecond on the painter's threads.
  int HelpersFor(size_t count, int64_t work, int64_t grain) const;

  // The grains of the work that the painter's threads share, each about a millisecond of it there.
  // Painting, in the painter's measure of its work (`PaintWorkOf`): pixels painted once, and once more
  // for each quad laid on them. A screen left alone repaints a little every frame, and wakes no helper.
  static constexpr int64_t kPaintWorkGrain = 320 * 1024;
  // Pixels copied from one picture to another.
  static constexpr int64_t kCopiedPixelsGrain = 256 * 1024;
  // Large quads whose coverage of the tiles is worked out: a few move in each frame of a screen left
  // alone, and are worked out on the caller's thread.
  static constexpr int64_t kCoveragesGrain = 32;
  // Painting less than this, as a frame that paints a little beneath what changed does in its first
  // go, takes less than waking a helper would, however much the frame paints in all: that go is
  // painted on the caller's thread, and the frame's work is not measured for it.
  static constexpr int64_t kLeastPaintWorkShared = 64 * 1024;

  // How many threads the crew has started: as many as the most helpers that a run has had.
  int Started() const;

 private:
  void Serve();

  const int size;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable finished;
  const std::function<void()>* work = nullptr;
  // Runs asked for that no helper has begun, and runs under way.
  int waiting = 0;
  int running = 0;
  std::exception_ptr failure;
  bool isStopping = false;
  std::mutex turn;
  std::vector<std::thread> threads;
};
