/*
 * Checks that work handed to a ThreadCrew runs on the calling thread and on the helpers asked for,
 * up to the crew's size, and that an exception thrown in it comes out of the call. The tests that
 * need every helper present use a Meeting, which holds each run until the expected number has
 * arrived and then counts those that left. The counts are read without its lock once Run has
 * returned or thrown, which is sound because Run waits for its helpers. The other tests keep the
 * crew busy on purpose and look at which threads took part.
 */
#include "host/thread_crew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

// Each run of the work waits for the others to begin, so a crew that failed to wake its helpers, or
// returned before they ended, would never finish or would be caught by the counts.
class Meeting {
 public:
  explicit Meeting(int runs) : runs(runs) {}

  // The lock is held again when wait returns, so the last count needs no atomic. Since arrived
  // does not go down, a Meeting serves a single Run.
  void Attend() {
    std::unique_lock lock(mutex);
    seen.insert(std::this_thread::get_id());
    ++arrived;
    met.notify_all();
    met.wait(lock, [this] { return arrived >= runs; });
    ++left;
  }

  // How many are to come, the caller included: two helpers make a meeting of 3.
  int runs;
  std::mutex mutex;
  std::condition_variable met;
  std::set<std::thread::id> seen;
  int arrived = 0;
  int left = 0;
};

TEST(ThreadCrewTest, HelpersJoinEachRunAndTheCrewStartsThemOnce) {
  ThreadCrew crew(3);
  for (int round = 0; round < 40; ++round) {
    // Goes 0, 1, 2, 3 and round again, so small runs follow large ones. With 0 the caller meets
    // itself and does not wait.
    const int helpers = round % 4;
    Meeting meeting(1 + helpers);
    crew.Run(helpers, [&] { meeting.Attend(); });
    EXPECT_EQ(meeting.left, 1 + helpers) << "round " << round;
    EXPECT_EQ(std::ssize(meeting.seen), 1 + helpers) << "round " << round;
    EXPECT_TRUE(meeting.seen.contains(std::this_thread::get_id()));
  }
  EXPECT_EQ(crew.Started(), 3);

  // No more helpers than the crew has.
  Meeting all(4);
  // Nine are asked for and three exist, so with the caller 4 attend.
  crew.Run(9, [&] { all.Attend(); });
  EXPECT_EQ(all.left, 4);
  EXPECT_EQ(crew.Started(), 3);
}

TEST(ThreadCrewTest, AFailureOnAnyThreadReachesTheCallerOnceAllRunsHaveEnded) {
  ThreadCrew crew(2);
  for (const bool failsOnCaller : {false, true}) {
    Meeting meeting(3);
    const std::thread::id caller = std::this_thread::get_id();
    const auto work = [&] {
      meeting.Attend();
      // With false both helpers throw and the caller gets one exception; with true the caller
      // alone throws. Either way it happens after Attend, so all three have met by then.
      if ((std::this_thread::get_id() == caller) == failsOnCaller) throw std::range_error("no");
    };
    EXPECT_THROW(crew.Run(2, work), std::range_error) << failsOnCaller;
    EXPECT_EQ(meeting.left, 3);
  }
  // The crew works on after a failure.
  Meeting after(3);
  crew.Run(2, [&] { after.Attend(); });
  EXPECT_EQ(after.left, 3);
}

TEST(ThreadCrewTest, WhileTheCrewWorksForOneThreadAnotherRunsAlone) {
  ThreadCrew crew(2);
  std::mutex mutex;
  std::condition_variable changed;
  bool isOtherDone = false;
  std::set<std::thread::id> otherRuns;
  std::thread::id otherThread;

  crew.Run(1, [&] {
    std::unique_lock lock(mutex);
    // The first run to get the mutex sets otherThread before its wait lets the mutex go, so the
    // second run finds it set and leaves.
    if (otherThread != std::thread::id{}) return;
    std::thread other([&] {
      crew.Run(2, [&] {
        const std::lock_guard inner(mutex);
        otherRuns.insert(std::this_thread::get_id());
      });
      const std::lock_guard inner(mutex);
      isOtherDone = true;
      changed.notify_all();
    });
    otherThread = other.get_id();
    // Keeps the outer run open until the other thread's Run has returned, so the crew is busy all
    // that time. Waiting also frees the mutex, without which the inner work could not finish.
    changed.wait(lock, [&] { return isOtherDone; });
    lock.unlock();
    other.join();
  });
  EXPECT_EQ(otherRuns, std::set{otherThread});
}

TEST(ThreadCrewTest, ARunAskedFromWithinTheCallersOwnRunGoesAlone) {
  ThreadCrew crew(2);
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::set<std::thread::id> innerRuns;
  int outerRuns = 0;
  crew.Run(2, [&] {
    {
      const std::lock_guard lock(mutex);
      ++outerRuns;
    }
    if (std::this_thread::get_id() != caller) return;
    crew.Run(2, [&] {
      const std::lock_guard lock(mutex);
      innerRuns.insert(std::this_thread::get_id());
    });
  });
  EXPECT_EQ(innerRuns, std::set{caller});
  // Nothing holds the caller until helpers begin, so how many joined is left open.
  EXPECT_GE(outerRuns, 1);
  // Afterwards the crew helps again.
  Meeting meeting(3);
  crew.Run(2, [&] { meeting.Attend(); });
  EXPECT_EQ(meeting.seen.size(), 3u);
}

}  // namespace

TEST(ThreadCrewTest, ForEachWakesAHelperForEachGrainOfWorkAndCallsEveryIndexOnce) {
  ThreadCrew crew(3);
  // hardware_concurrency may answer 0 when it cannot tell; the floor of 1 keeps cores - 1 from
  // going negative.
  const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
  struct Case {
    size_t count;
    int64_t work;
    int64_t grain;
    int helpers;
  };
  const Case cases[] = {
      {100, 99, 100, 0},                                 // less than a grain goes alone
      {100, 100, 100, 1},                                // a grain is worth one helper
      {100, 250, 100, 2},                                // two whole grains
      {100, 1'000'000, 100, 3},                          // no more than the crew
      {3, 1'000'000, 100, 2},                            // nor more than the indices beyond the caller's
      {1, 1'000'000, 100, 0},                            // one index is the caller's alone
      {0, 1'000'000, 100, 0},   {100, 1'000'000, 0, 0},  // no grain, no helper
  };
  for (const auto& [count, work, grain, helpers] : cases) {
    EXPECT_EQ(crew.HelpersFor(count, work, grain), std::min(helpers, cores - 1))
        << count << " indices, " << work << " of work in grains of " << grain;
  }

  constexpr size_t kCount = 1000;
  std::vector<std::atomic<int>> calls(kCount);
  std::mutex mutex;
  std::set<std::thread::id> threads;
  crew.ForEach(kCount, int64_t{kCount}, 1, [&](size_t index) {
    calls[index].fetch_add(1);
    const std::lock_guard lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  EXPECT_TRUE(std::ranges::all_of(calls, [](const std::atomic<int>& count) { return count.load() == 1; }));
  // An upper bound, as a quick thread may take the indices before a helper gets to any.
  EXPECT_LE(std::ssize(threads), 1 + crew.HelpersFor(kCount, int64_t{kCount}, 1));
  EXPECT_THROW(crew.ForEach(10, 10, 1,
                            [](size_t index) {
                              if (index == 7) throw std::runtime_error("seven");
                            }),
               std::runtime_error);
}
