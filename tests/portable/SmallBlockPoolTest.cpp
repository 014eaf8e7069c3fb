#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "portable/PooledObject.h"
#include "portable/SmallBlockPool.h"

namespace {

size_t BlocksPerSlab(size_t blockBytes) {
  // The slab's header takes less than one block of the largest size.
  return (SmallBlockPool::kSlabBytes - 64) / blockBytes;
}

// Every block of three slabs and a bit is its own: none overlaps another, each keeps what was
// written into it, and each is aligned as the allocator would align an object of its size.
TEST(SmallBlockPool, HandsOutDistinctAlignedBlocksAcrossSlabs) {
  for (const size_t blockBytes : {size_t{8}, size_t{24}, size_t{48}, size_t{168}, size_t{256}}) {
    SCOPED_TRACE(blockBytes);
    SmallBlockPool pool(blockBytes);
    const size_t count = 3 * BlocksPerSlab(blockBytes) + 5;
    std::vector<unsigned char*> blocks;
    for (size_t index = 0; index < count; ++index) {
      auto* block = static_cast<unsigned char*>(pool.Allocate());
      std::memset(block, static_cast<int>(index % 251), blockBytes);
      blocks.push_back(block);
    }
    EXPECT_EQ(pool.GetSlabCount(), 4u);
    const size_t alignment = blockBytes % 16 == 0 ? 16 : 8;
    for (size_t index = 0; index < count; ++index) {
      const unsigned char* block = blocks[index];
      ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << index;
      ASSERT_TRUE(std::all_of(block, block + blockBytes,
                              [&](unsigned char b) { return b == index % 251; }))
          << "block " << index << " was overwritten";
    }
    std::sort(blocks.begin(), blocks.end());
    for (size_t index = 1; index < count; ++index) {
      ASSERT_GE(blocks[index] - blocks[index - 1], static_cast<std::ptrdiff_t>(blockBytes));
    }
    for (unsigned char* block : blocks) pool.Release(block);
  }
}

// Released blocks serve the next allocations, and slabs whose blocks are all back go to the
// allocator, whatever order the blocks come back in: the pool keeps one empty slab at most.
TEST(SmallBlockPool, GivesBackEmptySlabsAndReusesReleasedBlocks) {
  struct Order {
    const char* name;
    bool reverse;
    bool interleaved;
  };
  for (const Order order : {Order{"in order", false, false}, Order{"reversed", true, false},
                            Order{"odd then even", false, true}}) {
    SCOPED_TRACE(order.name);
    SmallBlockPool pool(32);
    const size_t count = 4 * BlocksPerSlab(32);
    std::vector<void*> blocks;
    for (size_t index = 0; index < count; ++index) blocks.push_back(pool.Allocate());
    ASSERT_EQ(pool.GetSlabCount(), 4u);
    if (order.reverse) std::reverse(blocks.begin(), blocks.end());
    if (order.interleaved) {
      std::vector<void*> oddThenEven;
      for (size_t start : {size_t{1}, size_t{0}}) {
        for (size_t index = start; index < count; index += 2) oddThenEven.push_back(blocks[index]);
      }
      blocks = oddThenEven;
    }
    for (void* block : blocks) pool.Release(block);
    EXPECT_EQ(pool.GetSlabCount(), 1u);

    // Allocating and releasing over and over stays within the slab kept.
    for (int round = 0; round < 3; ++round) {
      blocks.clear();
      for (size_t index = 0; index < BlocksPerSlab(32); ++index) blocks.push_back(pool.Allocate());
      for (void* block : blocks) pool.Release(block);
    }
    EXPECT_EQ(pool.GetSlabCount(), 1u);
  }
}

TEST(SmallBlockPool, RefusesBlockSizesItCannotServe) {
  for (const size_t blockBytes : {size_t{0}, size_t{4}, size_t{12}, size_t{264}}) {
    EXPECT_THROW(SmallBlockPool{blockBytes}, std::invalid_argument) << blockBytes;
  }
}

// Sizes round up to the granule; there is no pool for nothing or for large blocks, which come
// from the global allocator and go back to it.
TEST(SmallBlockPool, PicksTheProcessPoolBySize) {
  struct Case {
    size_t bytes;
    size_t blockBytes;
  };
  for (const Case c : {Case{1, 8}, Case{8, 8}, Case{9, 16}, Case{17, 24}, Case{24, 24},
                       Case{250, 256}, Case{256, 256}, Case{0, 0}, Case{257, 0}}) {
    SCOPED_TRACE(c.bytes);
    SmallBlockPool* pool = SmallBlockPool::For(c.bytes);
    if (c.blockBytes == 0) {
      EXPECT_EQ(pool, nullptr);
    } else {
      ASSERT_NE(pool, nullptr);
      EXPECT_EQ(pool->GetBlockBytes(), c.blockBytes);
      EXPECT_EQ(pool, SmallBlockPool::For(c.blockBytes));
    }
  }
  void* large = SmallBlockPool::AllocateBytes(4000);
  std::memset(large, 1, 4000);
  SmallBlockPool::ReleaseBytes(large, 4000);
}

class PooledBase : public PooledObject {
 public:
  virtual ~PooledBase() = default;
  uint64_t value = 1;
};

class LargerPooled : public PooledBase {
 public:
  uint64_t more[3] = {2, 3, 4};
};

class ThrowingPooled : public PooledObject {
 public:
  explicit ThrowingPooled(bool fail) {
    if (fail) throw std::runtime_error("refused");
  }
  uint64_t value[5] = {};
};

// An object deleted through its base goes back to the pool of its own size, not of the base's;
// one whose constructor throws goes back too.
TEST(PooledObject, ReturnsEachObjectToThePoolOfItsDynamicSize) {
  if (!SmallBlockPool::PoolsObjects()) GTEST_SKIP() << "objects come from the global allocator";
  std::unique_ptr<PooledBase> larger = std::make_unique<LargerPooled>();
  void* const largerAddress = larger.get();
  larger.reset();
  // The block released last is the next one handed out.
  void* reused = SmallBlockPool::For(sizeof(LargerPooled))->Allocate();
  EXPECT_EQ(reused, largerAddress);
  SmallBlockPool::For(sizeof(LargerPooled))->Release(reused);

  SmallBlockPool* const pool = SmallBlockPool::For(sizeof(ThrowingPooled));
  void* const first = pool->Allocate();
  pool->Release(first);
  EXPECT_THROW(new ThrowingPooled(true), std::runtime_error);
  void* const afterThrow = pool->Allocate();
  EXPECT_EQ(afterThrow, first) << "the block of the failed construction was not given back";
  pool->Release(afterThrow);
}

}  // namespace
