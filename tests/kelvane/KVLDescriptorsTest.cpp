#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kelvane/CKVLAnchorDescriptor.h"
#include "kelvane/CKVLFileTableEntryDescriptor.h"
#include "kelvane/CKVLFileTableHeaderDescriptor.h"
#include "kelvane/CKVLRedundancyRecordDescriptor.h"
#include "kelvane/CKVLRevocationBlockDescriptor.h"
#include "kelvane/CKVLSecurityInformationDescriptor.h"

using namespace udf;

namespace {

// Reads the bytes back the way a disc reader does, most significant byte first, so that an
// encoder writing little-endian or at a wrong offset is caught.
uint64_t ReadBigEndian(const uint8_t* bytes, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value = (value << 8) | bytes[i];
  return value;
}

template <typename Container>
std::string Text(const Container& bytes, size_t offset, size_t length) {
  return std::string(reinterpret_cast<const char*>(bytes.data()) + offset, length);
}

template <typename Container>
bool AllZero(const Container& bytes, size_t offset, size_t length) {
  for (size_t i = offset; i < offset + length; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(KVLAnchorDescriptor, RecordsSixAddressesBigEndianBehindItsSignature) {
  KVLAnchorLocations locations;
  locations.securityInformation = 0x0102030405060708ull;
  locations.fileTable = 17;
  locations.revocationBlock = 0x100;
  locations.securityInformationMirror = 0xFFFFFFFF01ull;
  locations.fileTableMirror = 0;
  locations.revocationBlockMirror = 4096;
  const auto bytes = CKVLAnchorDescriptor(locations).Encode();

  EXPECT_EQ(bytes.size(), 56u);
  EXPECT_EQ(ReadBigEndian(&bytes[0], 4), 56u);
  EXPECT_EQ(Text(bytes, 4, 4), "KTAS");
  EXPECT_EQ(bytes[8], 0x01);
  EXPECT_EQ(ReadBigEndian(&bytes[8], 8), locations.securityInformation);
  EXPECT_EQ(ReadBigEndian(&bytes[16], 8), 17u);
  EXPECT_EQ(ReadBigEndian(&bytes[24], 8), 0x100u);
  EXPECT_EQ(ReadBigEndian(&bytes[32], 8), 0xFFFFFFFF01ull);
  EXPECT_EQ(ReadBigEndian(&bytes[40], 8), 0u);
  EXPECT_EQ(ReadBigEndian(&bytes[48], 8), 4096u);
}

struct SecurityInformationCase {
  size_t entries;
  uint64_t size;
  uint16_t countField;
};

class KVLSecurityInformationSizes : public testing::TestWithParam<SecurityInformationCase> {};

TEST_P(KVLSecurityInformationSizes, SizeAndCountFollowTheEntries) {
  const SecurityInformationCase c = GetParam();
  CKVLSecurityInformationDescriptor::KeyId keyId{};
  for (size_t i = 0; i < keyId.size(); ++i) keyId[i] = static_cast<uint8_t>(0xA0 + i);
  std::vector<KVLRedundancyRecordFields> records(c.entries);
  for (size_t i = 0; i < c.entries; ++i) records[i].rowCount = i + 1;
  const CKVLSecurityInformationDescriptor dsi(keyId, records);

  EXPECT_EQ(dsi.Size(), c.size);
  const auto head = dsi.EncodeHead();
  EXPECT_EQ(ReadBigEndian(&head[0], 4), c.size);
  EXPECT_EQ(Text(head, 4, 4), "KDSI");
  EXPECT_EQ(ReadBigEndian(&head[8], 2), 0x0100u);
  EXPECT_EQ(head[10], 0xA0);
  EXPECT_EQ(head[25], 0xAF);
  EXPECT_EQ(ReadBigEndian(&head[26], 2), c.countField);
  EXPECT_TRUE(AllZero(head, 28, 4));

  const auto encoded = dsi.EncodeRecords();
  ASSERT_EQ(encoded.size(), c.entries == 0 ? 1 : c.entries);
  if (c.entries == 0) EXPECT_TRUE(AllZero(encoded[0], 0, 28));
  for (size_t i = 0; i < c.entries; ++i) EXPECT_EQ(ReadBigEndian(&encoded[i][8], 4), i + 1);
  EXPECT_EQ(32 + 256 + 28 * encoded.size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(Entries, KVLSecurityInformationSizes,
                         testing::Values(SecurityInformationCase{0, 316, 0},
                                         SecurityInformationCase{1, 316, 0},
                                         SecurityInformationCase{3, 372, 2}));

TEST(KVLRedundancyRecord, CarriesGeometryAndLeavesAddressesOutWithoutRows) {
  KVLRedundancyRecordFields fields;
  fields.rowLength = 0x1'0000'0007ull;  // only the low 32 bits are recorded
  fields.copyMode = true;
  fields.rowCount = 9;
  fields.mapBlock = 300;
  fields.mapMirrorBlock = 0x123456789Aull;
  auto bytes = CKVLRedundancyRecordDescriptor(fields).Encode();
  EXPECT_EQ(ReadBigEndian(&bytes[0], 4), 7u);
  EXPECT_EQ(bytes[4], 0x80);
  EXPECT_EQ(bytes[5], 1);
  EXPECT_TRUE(AllZero(bytes, 6, 2));
  EXPECT_EQ(ReadBigEndian(&bytes[8], 4), 9u);
  EXPECT_EQ(ReadBigEndian(&bytes[12], 8), 300u);
  EXPECT_EQ(ReadBigEndian(&bytes[20], 8), 0x123456789Aull);

  fields.copyMode = false;
  fields.rowCount = 0;
  bytes = CKVLRedundancyRecordDescriptor(fields).Encode();
  EXPECT_EQ(bytes[4], 0x00);
  EXPECT_TRUE(AllZero(bytes, 8, 20));
}

TEST(KVLRevocationBlock, LengthThenTheBytesAsGiven) {
  const uint8_t block[] = {9, 8, 7, 6, 5};
  const auto bytes = CKVLRevocationBlockDescriptor(block, sizeof block).Encode();
  ASSERT_EQ(bytes.size(), 9u);
  EXPECT_EQ(ReadBigEndian(&bytes[0], 4), 5u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()),
            std::vector<uint8_t>(block, block + 5));
  // A missing block is recorded as an empty one rather than read through a null pointer.
  EXPECT_EQ(CKVLRevocationBlockDescriptor(nullptr, 34).Encode(), std::vector<uint8_t>(4, 0));
}

struct HeaderFlagsCase {
  uint8_t accessModes;
  bool password;
  bool digest;
  uint8_t flags;
};

class KVLFileTableHeaderFlags : public testing::TestWithParam<HeaderFlagsCase> {};

TEST_P(KVLFileTableHeaderFlags, HeaderRecordsOredFlagsAndCount) {
  const HeaderFlagsCase c = GetParam();
  KVLFileTableHeaderFields fields;
  fields.checkValue1.fill(0x11);
  fields.checkValue2.fill(0x22);
  fields.accessModes = c.accessModes;
  fields.anyPasswordFlag = c.password;
  fields.anyDigestFlag = c.digest;
  fields.entryCount = 0x1'0000'0002ull;
  const auto bytes = CKVLFileTableHeaderDescriptor(fields).Encode();

  EXPECT_EQ(ReadBigEndian(&bytes[0], 4), 56u);
  EXPECT_EQ(Text(bytes, 4, 4), "KFIT");
  EXPECT_EQ(ReadBigEndian(&bytes[8], 2), 0x0100u);
  EXPECT_EQ(bytes[10], 0x11);
  EXPECT_EQ(bytes[25], 0x11);
  EXPECT_EQ(bytes[26], 0x22);
  EXPECT_EQ(bytes[41], 0x22);
  EXPECT_EQ(bytes[42], c.flags);
  EXPECT_EQ(bytes[43], 0);
  EXPECT_EQ(ReadBigEndian(&bytes[44], 4), 34u);
  EXPECT_EQ(ReadBigEndian(&bytes[48], 8), 0x1'0000'0002ull);
}

INSTANTIATE_TEST_SUITE_P(Flags, KVLFileTableHeaderFlags,
                         testing::Values(HeaderFlagsCase{0, false, false, 0x00},
                                         HeaderFlagsCase{3, true, false, 0x07},
                                         HeaderFlagsCase{1, false, true, 0x09},
                                         HeaderFlagsCase{2, true, true, 0x0E}));

struct EntryCase {
  uint64_t byteSize;
  uint64_t blocks;
};

class KVLFileTableEntryBlocks : public testing::TestWithParam<EntryCase> {};

TEST_P(KVLFileTableEntryBlocks, BlockCountRoundsUp) {
  KVLFileTableEntryFields fields;
  fields.block = 0x0A0B0C0D0Eull;
  fields.byteSize = GetParam().byteSize;
  const auto bytes = CKVLFileTableEntryDescriptor(fields, 2048).Encode();
  EXPECT_EQ(ReadBigEndian(&bytes[0], 8), 0x0A0B0C0D0Eull);
  EXPECT_EQ(ReadBigEndian(&bytes[8], 8), GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KVLFileTableEntryBlocks,
                         testing::Values(EntryCase{0, 0}, EntryCase{1, 1}, EntryCase{2048, 1},
                                         EntryCase{2049, 2}, EntryCase{4 * 2048, 4},
                                         EntryCase{(1ull << 32) + 1, (1ull << 21) + 1}));

TEST(KVLFileTableEntry, DigestIsRecordedOnlyWithTheDigestFlag) {
  KVLFileTableEntryFields fields;
  fields.byteSize = 10;
  fields.accessMode = 1;
  fields.passwordFlag = true;
  fields.digest.fill(0x5C);
  auto bytes = CKVLFileTableEntryDescriptor(fields, 2048).Encode();
  EXPECT_EQ(bytes[16], 0x05);
  EXPECT_EQ(bytes[17], 0);
  EXPECT_TRUE(AllZero(bytes, 18, 16));

  fields.digestFlag = true;
  bytes = CKVLFileTableEntryDescriptor(fields, 2048).Encode();
  EXPECT_EQ(bytes[16], 0x0D);
  EXPECT_EQ(bytes[18], 0x5C);
  EXPECT_EQ(bytes[33], 0x5C);
}

}  // namespace
