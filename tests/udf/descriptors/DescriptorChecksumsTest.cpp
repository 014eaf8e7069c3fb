/*
 * Holds the tag checksum and the descriptor CRC to fixed values and to the slower reference forms,
 * which work bit by bit or byte by byte.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "udf/descriptors/DescriptorChecksums.h"
#include "udf/descriptors/ReferenceDescriptorChecksums.h"

namespace {

TEST(ComputeDescriptorCrc, ReproducesTheWorkedExampleOfTheStandard) {
  const unsigned char bytes[] = {0x70, 0x6A, 0x77};
  EXPECT_EQ(udf::ComputeDescriptorCrc(bytes, 3), 0x3299);
}

// A zero length gives zero whatever the pointer, and a null pointer gives zero even with a length
// of 16, so it must not be read.
TEST(ComputeDescriptorCrc, AnEmptyRangeGivesZero) {
  const unsigned char bytes[] = {0xFF};
  EXPECT_EQ(udf::ComputeDescriptorCrc(bytes, 0), 0);
  EXPECT_EQ(udf::ComputeDescriptorCrc(nullptr, 0), 0);
  EXPECT_EQ(udf::ComputeDescriptorCrc(nullptr, 16), 0);
}

TEST(ComputeDescriptorCrc, AgreesWithTheBitwiseCrc) {
  // The fixed seed makes a failing length fail again with the same bytes.
  std::mt19937 random(125);
  for (size_t length : {1u, 2u, 7u, 8u, 9u, 17u, 255u, 256u, 496u, 2032u, 65535u}) {
    std::vector<unsigned char> bytes(length);
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
    EXPECT_EQ(udf::ComputeDescriptorCrc(bytes.data(), length), ReferenceCrc(bytes.data(), length))
        << length;
  }
}

TEST(ComputeTagChecksum, SumsEveryByteButTheChecksumModulo256) {
  struct Case {
    unsigned char tag[16];
    uint8_t checksum;
  } cases[] = {
      {{}, 0x00},
      // Byte 4 is the checksum's own place and never counts.
      {{0, 0, 0, 0, 0xAB}, 0x00},
      {{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0xFF},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xF1},
      {{2, 0, 3, 0, 0, 0, 1, 0, 0x34, 0x12, 0xF0, 0x01, 0x00, 0x01, 0, 0}, 0x3E},
  };
  // Fifteen bytes of 0xFF add up to 3825, which is 14 * 256 + 241, hence 0xF1; the last row adds
  // up to 318, hence 0x3E.
  for (const Case& c : cases) {
    EXPECT_EQ(udf::ComputeTagChecksum(c.tag), c.checksum);
    EXPECT_EQ(udf::ComputeTagChecksum(c.tag), ReferenceTagChecksum(c.tag));
  }
}

}  // namespace
