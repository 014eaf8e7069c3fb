#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "udf/settings/GetMediaCapacityLimit.h"

namespace {

constexpr int64_t kBlock = 2048;
constexpr int64_t kCd = 734003200;
constexpr int64_t kDvd = 2298368 * kBlock;
constexpr int64_t kDvdDualLayer = 4173824 * kBlock;
constexpr int64_t kBd = 12219392 * kBlock;
constexpr int64_t kBdDualLayer = 24438784 * kBlock;
constexpr int64_t kBdLargest = 62500864 * kBlock;
constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();

TEST(GetMediaCapacityLimit, TheSmallestClassOfTheFamilyThatHoldsTheSize) {
  struct Case {
    const char* name;
    uint32_t mask;
    int64_t size;
    int64_t blockSize;
    int64_t answer;
    int64_t limit;
  } cases[] = {
      {"CD, one byte below the class", 0x1000, kCd - 1, kBlock, kCd, kCd},
      {"CD, exactly the class", 0x1000, kCd, kBlock, -1, kCd},
      {"CD classes count bytes, not blocks", 0x4000, 0, 512, kCd, kCd},
      {"DVD, small", 0x4, 1, kBlock, kDvd, kDvdDualLayer},
      {"DVD, a full single layer", 0x4, kDvd, kBlock, kDvdDualLayer, kDvdDualLayer},
      {"DVD, a full dual layer", 0x40000, kDvdDualLayer, kBlock, -1, kDvdDualLayer},
      {"BD, empty", 0x400000, 0, kBlock, kBd, kBdLargest},
      {"BD, a full single layer", 0x200000, kBd, kBlock, kBdDualLayer, kBdLargest},
      {"BD, the largest class", 0x80000000, kBdLargest, kBlock, -1, kBdLargest},
      {"CD before DVD", 0x1004, 1, kBlock, kCd, kCd},
      {"no family", 0x80, 1, kBlock, -1, -1},
      {"classes beyond 64 bits", 0x4, 1, int64_t{1} << 50, kLargest, kLargest},
  };
  for (const Case& c : cases) {
    int64_t limit = 0;
    EXPECT_EQ(udf::GetMediaCapacityLimit(c.mask, c.size, c.blockSize, &limit), c.answer) << c.name;
    EXPECT_EQ(limit, c.limit) << c.name;
  }
}

}  // namespace
