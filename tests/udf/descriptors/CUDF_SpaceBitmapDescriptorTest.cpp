/*
 * Checks the space bitmap descriptor: a 24-byte header with the bit and byte counts, then one bit
 * per block. SetNumberOfBits has to come before MarkFree, since it sizes the bitmap and sets every
 * block to allocated. The run cases are compared with ReferenceBitmap, which sets bits one at a
 * time, and further tests pin down exact byte values, the CRC range and the defaults.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "udf/descriptors/CUDF_SpaceBitmapDescriptor.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"

namespace {

using FreeRun = std::pair<uint32_t, uint32_t>;  // first block, block count

// The copy is made while the unique_ptr still owns the buffer; size is set by the call.
std::vector<unsigned char> UpdatedBytesOf(CUDF_SpaceBitmapDescriptor& descriptor) {
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = descriptor.UpdateAndSerialize(size);
  return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
}

// ECMA-167 4/14.12.4: block b is bit b mod 8 of byte b / 8; 1 is free.
std::vector<unsigned char> ReferenceBitmap(uint32_t bits, const std::vector<FreeRun>& freeRuns) {
  // Rounds up to whole bytes: 20 bits need 3 bytes and 0 bits need none.
  std::vector<unsigned char> bitmap((bits + 7) / 8, 0);
  for (const FreeRun& run : freeRuns) {
    // Stops at the bitmap's end, so a run of 10 from block 95 of 100 sets only 95 to 99, and one
    // starting at 100 sets nothing.
    for (uint32_t b = run.first; b < run.first + run.second && b < bits; ++b) {
      bitmap[b / 8] = static_cast<unsigned char>(bitmap[b / 8] | (1 << (b % 8)));
    }
  }
  return bitmap;
}

TEST(CUDF_SpaceBitmapDescriptor, WritesTheFieldsOf4_14_12) {
  CUDF_SpaceBitmapDescriptor descriptor;
  ASSERT_TRUE(descriptor.SetNumberOfBits(20));
  descriptor.MarkFree(3, 2);
  descriptor.SetVersion(3);
  descriptor.SetTagLocation(0x01020304);
  const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
  // 24 header bytes and 3 for the 20 bits. Blocks 3 and 4 are free, which makes the first bitmap
  // byte 0x08 + 0x10 = 0x18.
  ASSERT_EQ(bytes.size(), 27u);
  struct Field {
    const char* name;
    size_t offset;
    size_t width;
    uint32_t value;
  } fields[] = {
      {"tag identifier", 0, 2, 264},
      {"descriptor version", 2, 2, 3},
      {"reserved", 5, 1, 0},
      {"tag serial number", 6, 2, 1},
      {"descriptor CRC length", 10, 2, 8},
      {"tag location", 12, 4, 0x01020304},
      {"number of bits", 16, 4, 20},
      {"number of bytes", 20, 4, 3},
      {"bitmap byte 0", 24, 1, 0x18},
      {"bitmap byte 1", 25, 1, 0},
      {"bitmap byte 2", 26, 1, 0},
  };
  for (const Field& field : fields) {
    const uint32_t value = field.width == 4   ? Le32(&bytes[field.offset])
                           : field.width == 2 ? Le16(&bytes[field.offset])
                                              : bytes[field.offset];
    EXPECT_EQ(value, field.value) << field.name;
  }
  // Only the 8 bytes holding the two counts go into the CRC, matching the CRC length of 8 in the
  // table.
  EXPECT_EQ(Le16(&bytes[8]), ReferenceCrc(&bytes[16], 8));
  EXPECT_EQ(bytes[4], ReferenceTagChecksum(bytes.data()));
}

TEST(CUDF_SpaceBitmapDescriptor, TheCrcLeavesTheBitmapOut) {
  CUDF_SpaceBitmapDescriptor descriptor;
  ASSERT_TRUE(descriptor.SetNumberOfBits(64));
  // The index is taken from a temporary vector, which lives until the full expression ends; the
  // CRC is copied out by then.
  const uint16_t allAllocated = Le16(&UpdatedBytesOf(descriptor)[8]);
  descriptor.MarkFree(0, 64);
  // All 64 blocks have changed from allocated to free, yet the CRC must stay the same.
  EXPECT_EQ(Le16(&UpdatedBytesOf(descriptor)[8]), allAllocated);
  EXPECT_TRUE(descriptor.Verify());
}

TEST(CUDF_SpaceBitmapDescriptor, MarksFreeRunsLeastSignificantBitFirst) {
  // The runs are chosen around byte edges. For example, 13 blocks from block 6 cover 6 to 18, so
  // bytes 0 to 2 become 0xC0, 0xFF and 0x07.
  struct Case {
    const char* what;
    uint32_t bits;
    std::vector<FreeRun> freeRuns;
  };
  const Case cases[] = {
      {"no bits", 0, {}},
      {"nothing free", 100, {}},
      {"the first block", 100, {{0, 1}}},
      {"a run at the start", 100, {{0, 3}}},
      {"a run in the middle across three bytes", 100, {{6, 13}}},
      {"a run of whole bytes", 100, {{16, 16}}},
      {"the last block", 100, {{99, 1}}},
      {"a run at the end of a partial byte", 100, {{90, 10}}},
      {"a run at the end of a whole byte", 96, {{88, 8}}},
      {"a run past the end", 100, {{95, 10}}},
      {"a run wholly past the end", 100, {{100, 5}}},
      {"every block", 100, {{0, 100}}},
      {"runs side by side", 40, {{5, 3}, {8, 2}, {30, 10}}},
      {"a run of no blocks", 40, {{7, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CUDF_SpaceBitmapDescriptor descriptor;
    ASSERT_TRUE(descriptor.SetNumberOfBits(c.bits));
    for (const FreeRun& run : c.freeRuns) descriptor.MarkFree(run.first, run.second);
    const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
    const std::vector<unsigned char> expected = ReferenceBitmap(c.bits, c.freeRuns);
    // With no bits the expected bitmap is empty and the descriptor is the 24-byte header alone.
    // The size must hold before the header reads and the iterator arithmetic below.
    ASSERT_EQ(bytes.size(), 24 + expected.size());
    EXPECT_EQ(Le32(&bytes[16]), c.bits);
    EXPECT_EQ(Le32(&bytes[20]), expected.size());
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 24, bytes.end()), expected);
  }
}

TEST(CUDF_SpaceBitmapDescriptor, TheLastTenOfAHundredBlocksFillByte11FromBit2AndByte12UpToBit3) {
  CUDF_SpaceBitmapDescriptor descriptor;
  ASSERT_TRUE(descriptor.SetNumberOfBits(100));
  descriptor.MarkFree(90, 10);
  const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
  ASSERT_EQ(bytes.size(), 37u);
  for (size_t i = 24; i < 24 + 11; ++i) EXPECT_EQ(bytes[i], 0) << i;
  // Block 90 is bit 2 of byte 11, so blocks 90 to 95 set bits 2 to 7, 0xFC. Blocks 96 to 99 are
  // the low four bits of byte 12, 0x0F. The header puts these bytes at 24 + 11 and 24 + 12.
  EXPECT_EQ(bytes[35], 0xFC);
  EXPECT_EQ(bytes[36], 0x0F);
}

TEST(CUDF_SpaceBitmapDescriptor, ANewBitCountStartsAllAllocated) {
  CUDF_SpaceBitmapDescriptor descriptor;
  ASSERT_TRUE(descriptor.SetNumberOfBits(16));
  descriptor.MarkFree(0, 16);
  // 12 bits still take 2 bytes, so the storage could be kept as it is; the test requires the old
  // free marks to be cleared all the same.
  ASSERT_TRUE(descriptor.SetNumberOfBits(12));
  const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 24, bytes.end()),
            (std::vector<unsigned char>{0, 0}));
}

TEST(CUDF_SpaceBitmapDescriptor, SerialNumberIsOneAndVersionTwoUntilSet) {
  // Const and never serialised, so these are the values straight after construction, with a size
  // of just the header.
  const CUDF_SpaceBitmapDescriptor descriptor;
  EXPECT_EQ(descriptor.GetTagIdentifier(), 264);
  EXPECT_EQ(descriptor.GetSerialNumber(), 1);
  EXPECT_EQ(descriptor.GetVersion(), 2);
  EXPECT_EQ(descriptor.GetSize(), 24u);
}

}  // namespace
