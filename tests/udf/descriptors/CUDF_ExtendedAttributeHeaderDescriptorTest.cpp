/*
 * Builds an extended attribute header that holds a free space attribute and a DVD copy control
 * attribute, then checks the resulting bytes. SpaceBytes makes the space for each test; its flag
 * decides what the application attributes location holds, and its two numbers go to the copy
 * control attribute. The header takes 24 bytes and the attributes follow in the order they were
 * added, so the offsets 24 and 76 used throughout depend on that order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDFDVDCGMSInfo.h"
#include "udf/descriptors/CUDFFreeEASpaceAttribute.h"
#include "udf/descriptors/CUDF_ExtendedAttributeHeaderDescriptor.h"

namespace {

// The sum of an implementation use attribute's first 48 bytes (OSTA UDF 3.3.4.5.1).
uint16_t HeaderChecksumOf(const unsigned char* attribute) {
  // The sum cannot overflow 16 bits: 48 * 255 = 12240. The attribute stores its checksum at offset
  // 48, just behind the summed bytes.
  return static_cast<uint16_t>(std::accumulate(attribute, attribute + 48, 0u));
}

std::vector<unsigned char> SpaceBytes(bool revisionFlag, uint8_t cgms, uint8_t protection) {
  CUDF_ExtendedAttributeHeaderDescriptor header(0, revisionFlag);
  header.SetVersion(3);
  header.SetTagLocation(777);
  auto freeSpace = std::make_unique<CUDFFreeEASpaceAttribute>();
  auto copyControl = std::make_unique<CUDFDVDCGMSInfo>(cgms, protection);
  freeSpace->SetIdentifierRevision(udf::kUdf250);
  copyControl->SetIdentifierRevision(udf::kUdf250);
  // The header takes ownership, so each attribute has to be given its revision before it is moved
  // in. Adding this one first places it at 24, and its length of 52 puts the next at 76.
  header.AddAttribute(std::move(freeSpace));
  header.AddAttribute(std::move(copyControl));
  return UpdatedBytesOf(header);
}

// ECMA-167 4/14.10.1 and 4/14.10.8, OSTA UDF 3.3.4.5.1.1 and 3.3.4.5.1.2.
TEST(CUDF_ExtendedAttributeHeaderDescriptor, WritesTheHeaderAndBothImplementationAttributes) {
  // With the flag set, the application attributes location is 0xFFFFFFFF, and not an offset. The
  // total is 24 + 52 + 56 = 132 bytes.
  const std::vector<unsigned char> bytes = SpaceBytes(true, 0, 0);
  ASSERT_EQ(bytes.size(), 132u);
  const DescriptorField fields[] = {
      {"tag identifier", 0, 2, 262},
      {"descriptor version", 2, 2, 3},
      {"tag location", 12, 4, 777},
      {"implementation attributes location", 16, 4, 24},
      {"application attributes location", 20, 4, 0xFFFFFFFF},
      // FreeEASpace at 24.
      {"free space attribute type", 24 + 0, 4, 2048},
      {"free space attribute subtype", 24 + 4, 1, 1},
      {"free space attribute length", 24 + 8, 4, 52},
      {"free space implementation use length", 24 + 12, 4, 4},
      {"free space identifier revision", 24 + 16 + 24, 2, 0x0250},
      {"free space identifier OS class", 24 + 16 + 26, 1, 0},
      {"free space", 24 + 50, 2, 0},
      // DVD CGMS Info at 76.
      {"CGMS attribute type", 76 + 0, 4, 2048},
      {"CGMS attribute subtype", 76 + 4, 1, 1},
      {"CGMS attribute length", 76 + 8, 4, 56},
      {"CGMS implementation use length", 76 + 12, 4, 8},
      {"CGMS identifier revision", 76 + 16 + 24, 2, 0x0250},
      {"CGMS information", 76 + 50, 1, 0},
      {"data structure type", 76 + 51, 1, 0},
      {"protection system information", 76 + 52, 4, 0},
  };
  ExpectFields(bytes, fields);
  EXPECT_EQ(TextAt(bytes, 24 + 17, 16), "*UDF FreeEASpace");
  EXPECT_EQ(TextAt(bytes, 76 + 17, 18), "*UDF DVD CGMS Info");
  EXPECT_EQ(Le16(&bytes[24 + 48]), HeaderChecksumOf(&bytes[24]));
  EXPECT_EQ(Le16(&bytes[76 + 48]), HeaderChecksumOf(&bytes[76]));
  // The CRC covers only the 8 bytes of the two location fields behind the tag. The attributes
  // themselves are protected by their own header checksums.
  ExpectTagChecksums(bytes, 8);
}

TEST(CUDF_ExtendedAttributeHeaderDescriptor, PointsEarlierRevisionsAtTheEndOfTheSpace) {
  const std::vector<unsigned char> bytes = SpaceBytes(false, 0, 0);
  // With the flag clear, the location is the offset where the space ends, 132, since no
  // application attributes were added.
  EXPECT_EQ(Le32(&bytes[20]), 132u);
  ExpectTagChecksums(bytes, 8);
}

TEST(CUDFDVDCGMSInfo, RecordsTheCopyControlItIsGiven) {
  struct Case {
    uint8_t cgms;
    uint8_t protection;
    uint8_t information;
  };
  // Values 1 to 3 give 0x80 | cgms << 4, so 2 becomes 0xA0. Zero and the out-of-range 4 both give
  // 0x00. The protection value is recorded as it is, without being merged into that byte.
  const Case cases[] = {{0, 0, 0x00}, {1, 7, 0x90}, {2, 0, 0xA0}, {3, 1, 0xB0}, {4, 0, 0x00}};
  for (const Case& c : cases) {
    const std::vector<unsigned char> bytes = SpaceBytes(true, c.cgms, c.protection);
    EXPECT_EQ(bytes[76 + 50], c.information) << int{c.cgms};
    EXPECT_EQ(bytes[76 + 52], c.protection) << int{c.cgms};
    EXPECT_EQ(Le16(&bytes[76 + 48]), HeaderChecksumOf(&bytes[76])) << int{c.cgms};
  }
}

}  // namespace
