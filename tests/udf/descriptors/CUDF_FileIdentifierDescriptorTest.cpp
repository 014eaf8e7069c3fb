/*
 * Checks the bytes of a file identifier descriptor, whose size depends on two variable parts: the
 * implementation use at offset 38 and the identifier directly behind it. Zero bytes then pad the
 * descriptor to a multiple of four. Pattern makes recognisable contents for both parts. Further
 * tests run through lengths around the padding boundaries and past the longest identifier.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_FileIdentifierDescriptor.h"
#include "udf/descriptors/EntityIdentifier.h"

namespace {

std::vector<unsigned char> Pattern(size_t length, unsigned char first) {
  std::vector<unsigned char> bytes(length);
  // The cast wraps modulo 256. Starting at 1, up to 255 bytes contain no zero, so pattern bytes
  // cannot be mistaken for padding.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(first + i);
  return bytes;
}

// ECMA-167 4/14.4 with the long_ad of 4/14.14.2 and OSTA UDF 2.3.4.
TEST(CUDF_FileIdentifierDescriptor, WritesTheFieldsOfTheFileIdentifierDescriptor) {
  // The set flag makes the tag serial number 0, as the table expects.
  CUDF_FileIdentifierDescriptor descriptor(1);
  descriptor.SetVersion(3);
  descriptor.SetTagLocation(0x345);
  descriptor.SetFileCharacteristics(0x12);
  udf::LongAllocationDescriptorRecord icb{};
  icb.extentLength = 2048;
  icb.extentLocation.logicalBlockNumber = 0x1122;
  icb.extentLocation.partitionReferenceNumber = 3;
  icb.implementationUseUniqueId = 0xCAFE;
  descriptor.SetIcb(icb);
  const std::vector<unsigned char> implementationUse = Pattern(5, 0x40);
  const std::vector<unsigned char> identifier = Pattern(6, 0x60);
  ASSERT_TRUE(descriptor.SetImplementationUse(implementationUse));
  ASSERT_TRUE(descriptor.SetFileIdentifier(identifier));

  const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
  ASSERT_EQ(bytes.size(), 52u) << "38 + 5 + 6 = 49, padded to a multiple of 4";
  const DescriptorField fields[] = {
      {"tag identifier", 0, 2, 257},
      {"descriptor version", 2, 2, 3},
      {"tag serial number", 6, 2, 0},
      {"tag location", 12, 4, 0x345},
      {"file version number", 16, 2, 1},
      {"file characteristics", 18, 1, 0x12},
      {"L_FI", 19, 1, 6},
      {"ICB extent length", 20, 4, 2048},
      {"ICB logical block number", 24, 4, 0x1122},
      {"ICB partition reference number", 28, 2, 3},
      {"ICB implementation use flags", 30, 2, 0},
      {"ICB unique id", 32, 4, 0xCAFE},
      {"L_IU", 36, 2, 5},
      {"padding", 49, 1, 0},
      {"padding", 50, 2, 0},
  };
  ExpectFields(bytes, fields);
  EXPECT_TRUE(std::equal(implementationUse.begin(), implementationUse.end(), &bytes[38]));
  // The identifier starts at 38 + 5 = 43, directly behind the implementation use, with no padding
  // between them.
  EXPECT_TRUE(std::equal(identifier.begin(), identifier.end(), &bytes[43]));
  ExpectTagChecksums(bytes, 52 - 16);
}

TEST(CUDF_FileIdentifierDescriptor, PadsToAMultipleOfFourBytes) {
  struct Case {
    size_t implementationUse;
    size_t identifier;
    uint32_t size;
  };
  // The size is 38 plus both lengths, rounded up to a multiple of four. An identifier of 2 gives
  // 40 exactly, 3 gives 41 and so 44, and 32 with 255 gives 325 and so 328.
  const Case cases[] = {{0, 0, 40}, {0, 1, 40}, {0, 2, 40}, {0, 3, 44}, {0, 6, 44},
                        {0, 11, 52}, {32, 0, 72}, {32, 11, 84}, {0, 255, 296}, {32, 255, 328}};
  for (const Case& c : cases) {
    CUDF_FileIdentifierDescriptor descriptor(0);
    ASSERT_TRUE(descriptor.SetImplementationUse(Pattern(c.implementationUse, 1)));
    ASSERT_TRUE(descriptor.SetFileIdentifier(Pattern(c.identifier, 1)));
    const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
    EXPECT_EQ(bytes.size(), c.size) << c.implementationUse << " + " << c.identifier;
    // The padding counts towards the CRC; only the 16 tag bytes are left out.
    EXPECT_EQ(descriptor.GetCrcLength(), c.size - 16);
    EXPECT_TRUE(std::all_of(bytes.begin() + 38 + c.implementationUse + c.identifier, bytes.end(),
                            [](unsigned char byte) { return byte == 0; }));
  }
}

TEST(CUDF_FileIdentifierDescriptor, RefusesAnIdentifierItsLengthFieldCannotCount) {
  CUDF_FileIdentifierDescriptor descriptor(0);
  ASSERT_TRUE(descriptor.SetFileIdentifier(Pattern(10, 1)));
  // The length field L_FI is a single byte, so 255 is the longest identifier. A refusal does not
  // keep the earlier 10 bytes: the identifier ends up empty and the size falls back to 38 padded
  // to 40.
  EXPECT_FALSE(descriptor.SetFileIdentifier(Pattern(256, 1)));
  EXPECT_EQ(descriptor.GetLengthOfFileIdentifier(), 0u);
  EXPECT_EQ(descriptor.GetSize(), 40u);
}

}  // namespace
