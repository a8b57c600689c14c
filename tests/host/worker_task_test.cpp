/*
 * Checks that a WorkerTask runs its function on another thread, and that an exception thrown there
 * marks the task as faulted and comes out again from Result.
 */
#include "host/worker_task.h"

#include <thread>

#include "support/host/host_test.h"

namespace {

using WorkerTaskTest = HostTest;

TEST_F(WorkerTaskTest, RunsElsewhereAndHandsBackItsResultOrError) {
  const WorkerTask<std::thread::id> task([] { return std::this_thread::get_id(); });
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.IsFaulted());
  EXPECT_NE(task.Result(), std::this_thread::get_id());

  const WorkerTask<int> failing([]() -> int { throw std::range_error("no"); });
  EXPECT_TRUE(failing.IsFaulted());
  EXPECT_THROW(failing.Result(), std::range_error);
}

}  // namespace
