/*
 * Builds logical volume integrity descriptors through their setters, serialises them and compares
 * the result with hand-written offsets and values. Each test fills a descriptor first and calls
 * UpdatedBytesOf last, because the size, CRC length, CRC and tag checksum it checks depend on the
 * final partition tables and implementation use. Offsets count from the start of the tag, so the
 * body begins at byte 16 and the variable tables at byte 80. The CRC and tag checksum are compared
 * with separate reference functions instead of fixed numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "udf/descriptors/CUDF_LogicalVolumeIntegrityDescriptor.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"

namespace {

// One expected little-endian number: width is in bytes, and ValueAt treats a width other than 8, 4
// or 2 as a single byte.
struct Field {
  const char* name;
  size_t offset;
  size_t width;
  uint64_t value;
};

// The upper half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
// undefined. The shift binds tighter than the |, so no further brackets are needed.
uint64_t Le64(const unsigned char* bytes) { return Le32(bytes) | uint64_t{Le32(bytes + 4)} << 32; }

uint64_t ValueAt(const std::vector<unsigned char>& bytes, const Field& field) {
  switch (field.width) {
    case 8:
      return Le64(&bytes[field.offset]);
    case 4:
      return Le32(&bytes[field.offset]);
    case 2:
      return Le16(&bytes[field.offset]);
    default:
      return bytes[field.offset];
  }
}

// Takes a non-const reference because the call updates the descriptor as well as writing it. The
// bytes are copied into the vector before the unique_ptr frees the buffer.
std::vector<unsigned char> UpdatedBytesOf(CUDF_DescriptorTag& descriptor) {
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = descriptor.UpdateAndSerialize(size);
  return std::vector<unsigned char>(bytes.get(), bytes.get() + size);
}

// Runs from 0xA0 to 0xCD with no zero and no repeated value, so a shifted, cut or unwritten
// implementation use can't compare equal.
std::array<unsigned char, 46> Pattern() {
  std::array<unsigned char, 46> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(0xA0 + i);
  return bytes;
}

TEST(CUDF_LogicalVolumeIntegrityDescriptor, WritesTheFieldsOf3_10_10) {
  CUDF_LogicalVolumeIntegrityDescriptor descriptor(0x89ABCDEF, 0x01234567, 0);
  descriptor.SetVersion(3);
  descriptor.SetTagLocation(128);
  descriptor.SetIntegrityType(1);
  std::tm time{};
  // std::tm counts years from 1900 and months from 0, so month 8 here is the 9 expected at byte
  // 20.
  time.tm_year = 2014 - 1900;
  time.tm_mon = 8;
  time.tm_mday = 28;
  time.tm_hour = 12;
  time.tm_min = 34;
  time.tm_sec = 56;
  time.tm_isdst = -1;
  descriptor.SetRecordingDateAndTime(time);
  ASSERT_TRUE(descriptor.AddPartition(0x11111111, 0x22222222));
  ASSERT_TRUE(descriptor.AddPartition(0x33333333, 0x44444444));
  const std::array<unsigned char, 46> implementationUse = Pattern();
  ASSERT_TRUE(descriptor.SetImplementationUse(implementationUse));

  const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
  // 80 fixed bytes, two partitions at 8 bytes each and 46 bytes of implementation use make 142.
  // This is an ASSERT because the reads below index into the vector.
  ASSERT_EQ(bytes.size(), 80u + 16 + 46);
  EXPECT_EQ(descriptor.GetSize(), bytes.size());
  const Field fields[] = {
      {"tag identifier", 0, 2, 9},
      {"descriptor version", 2, 2, 3},
      {"tag serial number", 6, 2, 1},
      {"descriptor CRC length", 10, 2, 64 + 16 + 46},
      {"tag location", 12, 4, 128},
      {"recording year", 18, 2, 2014},
      {"recording month", 20, 1, 9},
      {"recording day", 21, 1, 28},
      {"recording hour", 22, 1, 12},
      {"recording minute", 23, 1, 34},
      {"recording second", 24, 1, 56},
      {"integrity type", 28, 4, 1},
      {"next integrity extent length", 32, 4, 0},
      {"next integrity extent location", 36, 4, 0},
      {"next unique id", 40, 8, 0x0123456789ABCDEF},
      {"number of partitions", 72, 4, 2},
      {"length of implementation use", 76, 4, 46},
      {"free space of partition 0", 80, 4, 0x11111111},
      {"free space of partition 1", 84, 4, 0x33333333},
      {"size of partition 0", 88, 4, 0x22222222},
      {"size of partition 1", 92, 4, 0x44444444},
  };
  for (const Field& field : fields) EXPECT_EQ(ValueAt(bytes, field), field.value) << field.name;
  // The 16-bit type and time zone is little-endian at byte 16, so the type is the high half of
  // byte 17. The low 12 bits, the time zone, are not compared.
  EXPECT_EQ(bytes[17] >> 4, 1) << "timestamp type: local time";
  for (size_t i = 48; i < 72; ++i) EXPECT_EQ(bytes[i], 0) << "reserved byte " << i;
  // The two tables of two 4-byte entries end at 80 + 16 = 96, where the implementation use starts
  // and runs to the end.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 96, bytes.end()),
            std::vector<unsigned char>(implementationUse.begin(), implementationUse.end()));
  EXPECT_EQ(Le16(&bytes[8]), ReferenceCrc(&bytes[16], bytes.size() - 16));
  EXPECT_EQ(bytes[4], ReferenceTagChecksum(bytes.data()));
}

TEST(CUDF_LogicalVolumeIntegrityDescriptor, SizeAndCrcLengthGrowWithItsTables) {
  // The size is 80, plus 8 per partition, plus 46 with an implementation use: two partitions and
  // the use give 80 + 16 + 46 = 142.
  struct Case {
    int partitions;
    bool implementationUse;
    uint32_t size;
  } cases[] = {{0, false, 80}, {1, false, 88}, {1, true, 134}, {2, true, 142}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.partitions << " partitions");
    CUDF_LogicalVolumeIntegrityDescriptor descriptor(0, 0, 1);
    for (int i = 0; i < c.partitions; ++i) ASSERT_TRUE(descriptor.AddPartition(1, 2));
    if (c.implementationUse) {
      ASSERT_TRUE(descriptor.SetImplementationUse(Pattern()));
    }
    const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(descriptor.GetNumberOfPartitions(), static_cast<uint32_t>(c.partitions));
    EXPECT_EQ(Le32(&bytes[72]), static_cast<uint32_t>(c.partitions));
    // The CRC length leaves out the 16-byte tag: 134 bytes in all give 118.
    EXPECT_EQ(Le16(&bytes[10]), c.size - 16);
    EXPECT_EQ(Le16(&bytes[8]), ReferenceCrc(&bytes[16], c.size - 16));
    EXPECT_EQ(Le16(&bytes[6]), 0) << "serial flag set";
    EXPECT_TRUE(descriptor.Verify());
  }
}

TEST(CUDF_LogicalVolumeIntegrityDescriptor, ANewImplementationUseReplacesTheOld) {
  CUDF_LogicalVolumeIntegrityDescriptor descriptor(0, 0, 0);
  ASSERT_TRUE(descriptor.SetImplementationUse(Pattern()));
  std::array<unsigned char, 46> second{};
  second.fill(0x5A);
  ASSERT_TRUE(descriptor.SetImplementationUse(second));
  const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
  // 80 + 46 = 126; had the second call appended to the first, the size would be 172.
  ASSERT_EQ(bytes.size(), 126u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 80, bytes.end()),
            std::vector<unsigned char>(46, 0x5A));
}

}  // namespace
