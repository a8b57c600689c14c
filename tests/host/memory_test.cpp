/*
 * Checks that threads allocating side by side add no pool to glibc's allocator once ShareOnePool
 * has been called, by counting the pools before and after.
 */
#include "host/memory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The pools that the allocator has made so far, as it lists them.
int Pools() {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  malloc_info(0, stream);
  // Closing the stream comes before reading, as it brings text and size up to date; the buffer is
  // then the caller's to free.
  std::fclose(stream);
  const std::string info(text, size);
  std::free(text);
  int pools = 0;
  for (size_t at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1)) ++pools;
  return pools;
}
#endif

TEST(MemoryTest, ThreadsThatAllocateTakeNoPoolOfTheirOwn) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "Only the system's own allocator keeps pools";
#else
  Memory::ShareOnePool();
  const int pools = Pools();
  // Alive at once, as the painter's helpers are while they paint.
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([] {
      for (const size_t size : {64, 4096, 200000}) {
        // Volatile keeps the compiler from dropping an allocation that is freed unused.
        void* volatile memory = std::malloc(size);
        std::free(memory);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(Pools(), pools);
#endif
}

}  // namespace
