#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "portable/SmallBlockPool.h"

namespace {

constexpr size_t kThreads = 4;
constexpr size_t kBlockBytes = 48;
constexpr size_t kBlocksPerThread = 30000;

template <class Work>
void OnEveryThread(Work work) {
  std::vector<std::thread> threads;
  for (size_t thread = 0; thread < kThreads; ++thread) threads.emplace_back(work, thread);
  for (std::thread& thread : threads) thread.join();
}

// Generators may run on several threads, and a structure may be deleted on another thread than
// the one that made it: blocks made at once are each their own, and blocks released by other
// threads, while those threads also take new ones, all come back.
TEST(SmallBlockPoolThreaded, ServesAndTakesBackBlocksOnSeveralThreads) {
  SmallBlockPool pool(kBlockBytes);
  std::vector<std::vector<unsigned char*>> made(kThreads);
  OnEveryThread([&](size_t thread) {
    for (size_t index = 0; index < kBlocksPerThread; ++index) {
      auto* block = static_cast<unsigned char*>(pool.Allocate());
      std::memset(block, static_cast<int>(thread + 1), kBlockBytes);
      made[thread].push_back(block);
    }
  });
  std::vector<unsigned char*> all;
  for (size_t thread = 0; thread < kThreads; ++thread) {
    for (const unsigned char* block : made[thread]) {
      ASSERT_TRUE(std::all_of(block, block + kBlockBytes,
                              [&](unsigned char b) { return b == thread + 1; }));
    }
    all.insert(all.end(), made[thread].begin(), made[thread].end());
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a block was handed out twice";

  // Each thread releases the blocks of the next thread and takes and gives back blocks of its
  // own in between.
  OnEveryThread([&](size_t thread) {
    std::vector<void*> own;
    for (unsigned char* block : made[(thread + 1) % kThreads]) {
      pool.Release(block);
      own.push_back(pool.Allocate());
      if (own.size() == 64) {
        for (void* ownBlock : own) pool.Release(ownBlock);
        own.clear();
      }
    }
    for (void* ownBlock : own) pool.Release(ownBlock);
  });
  EXPECT_EQ(pool.GetSlabCount(), 1u);
}

}  // namespace
