#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "portable/CFixedBuffer.h"

namespace {

bool IsAligned(const void* data, uint32_t alignment) {
  return reinterpret_cast<uintptr_t>(data) % alignment == 0;
}

TEST(CFixedBuffer, CreateFixedBufferRoundsTheCapacityUpToFourAndAlignsTo64) {
  std::unique_ptr<CFixedBuffer> buffer = CreateFixedBuffer(5);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->GetCapacity(), 8u);
  EXPECT_EQ(buffer->GetSize(), 5u);
  ASSERT_NE(buffer->GetData(), nullptr);
  EXPECT_TRUE(IsAligned(buffer->GetData(), 64));
}

TEST(CFixedBuffer, EveryCapacityByteLiesInsideTheStorage) {
  struct Case {
    uint32_t size;
    uint32_t alignment;
    uint32_t capacity;
  };
  const Case cases[] = {{0, 64, 0},     {1, 1, 4},      {4, 16, 4},          {5, 4096, 8},
                        {2047, 512, 2048}, {2048, 2048, 2048}, {65537, 0, 65540}};
  for (const Case& c : cases) {
    CFixedBuffer buffer(c.size, true, c.alignment);
    EXPECT_EQ(buffer.GetCapacity(), c.capacity) << c.size;
    EXPECT_EQ(buffer.GetSize(), c.size);
    ASSERT_NE(buffer.GetData(), nullptr);
    EXPECT_TRUE(IsAligned(buffer.GetData(), std::max(c.alignment, 1u))) << c.size;
    unsigned char* data = buffer.GetData();
    EXPECT_TRUE(std::all_of(data, data + buffer.GetCapacity(), [](unsigned char b) { return !b; }));
    std::memset(data, 0xA5, buffer.GetCapacity());
  }
}

TEST(CFixedBuffer, AllocateReplacesTheStorage) {
  CFixedBuffer buffer(16, false, 64);
  buffer.Allocate(100, 256);
  EXPECT_EQ(buffer.GetCapacity(), 100u);
  EXPECT_EQ(buffer.GetSize(), 100u);
  EXPECT_TRUE(IsAligned(buffer.GetData(), 256));
  buffer.SetSize(7);
  EXPECT_EQ(buffer.GetSize(), 7u);
  EXPECT_EQ(buffer.GetCapacity(), 100u);
}

TEST(CFixedBuffer, ACapacityBeyond32BitsIsAFailedAllocation) {
  CFixedBuffer buffer(0xFFFFFFFEu, false, 64);
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 0u);
  buffer.ZeroFill();
}

}  // namespace
