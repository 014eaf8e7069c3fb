#include "udf/settings/GetMediaCapacityLimit.h"

#include <array>
#include <limits>
#include <span>

#include "udf/settings/MediumSets.h"

namespace udf {

namespace {

struct MediumFamily {
  uint32_t media;
  // CD classes are a byte count whatever the block size; the others count blocks.
  bool countsBlocks;
  std::span<const int64_t> classes;
};

constexpr int64_t kCdClasses[] = {734003200};
constexpr int64_t kDvdClasses[] = {2298368, 4173824};
constexpr int64_t kBdClasses[] = {12219392, 24438784, 48878592, 62500864};

constexpr std::array<MediumFamily, 3> kFamilies = {{
    {kCdMedia, false, kCdClasses},
    {kDvdMedia, true, kDvdClasses},
    {kBdMedia, true, kBdClasses},
}};

int64_t ClassBytes(const MediumFamily& family, int64_t capacity, int64_t blockSize) {
  if (!family.countsBlocks) return capacity;
  int64_t bytes = 0;
  if (__builtin_mul_overflow(capacity, blockSize, &bytes))
    return std::numeric_limits<int64_t>::max();
  return bytes;
}

}  // namespace

int64_t GetMediaCapacityLimit(uint32_t mediaMask, int64_t size, int64_t blockSize, int64_t* limit) {
  *limit = -1;
  for (const MediumFamily& family : kFamilies) {
    if ((mediaMask & family.media) == 0) continue;
    *limit = ClassBytes(family, family.classes.back(), blockSize);
    for (int64_t capacity : family.classes) {
      const int64_t bytes = ClassBytes(family, capacity, blockSize);
      if (bytes > size) return bytes;
    }
    return -1;
  }
  return -1;
}

}  // namespace udf
