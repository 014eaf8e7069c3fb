/*
 * Compares identifier records with byte images built by hand. BytesOf turns a record into its 32
 * raw bytes, Expected builds the image from a text and a suffix, and the tests compare the two, so
 * a field at the wrong offset shows as well as a wrong value. The character set record gets the
 * same treatment over 64 bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "udf/descriptors/Charspec.h"
#include "udf/descriptors/EntityIdentifier.h"

namespace {

using Bytes32 = std::array<unsigned char, 32>;

Bytes32 BytesOf(const udf::EntityIdentifierRecord& record) {
  Bytes32 bytes;
  std::memcpy(bytes.data(), &record, bytes.size());
  return bytes;
}

// ECMA-167 1/7.4: flags at 0, identifier at 1 (23 bytes, zero padded), suffix at 24 (8 bytes).
Bytes32 Expected(const std::string& identifier, std::array<unsigned char, 8> suffix) {
  // Zero-filled first, so short texts and short suffixes leave zeros behind them. The text is not
  // measured here: beyond 23 characters it would run into the suffix, which is copied last.
  Bytes32 bytes{};
  std::memcpy(bytes.data() + 1, identifier.data(), identifier.size());
  std::memcpy(bytes.data() + 24, suffix.data(), suffix.size());
  return bytes;
}

// The revision stands low byte first: 2.50 is 0x0250 and gives 0x50, 0x02. The third suffix byte
// is the OS class in a UDF identifier and the protect flags in a domain identifier, where both
// flags together give 3.
TEST(EntityIdentifier, EachFormHasItsSuffix) {
  struct Case {
    const char* form;
    udf::EntityIdentifierRecord record;
    Bytes32 bytes;
  } cases[] = {
      {"implementation", udf::MakeImplementationIdentifier(6), Expected("*Vexa", {6})},
      {"UDF with OS class", udf::MakeUdfIdentifier(udf::kUdfLvInfo, udf::kUdf250, 4),
       Expected("*UDF LV Info", {0x50, 0x02, 4})},
      {"UDF, 23 bytes", udf::MakeUdfIdentifier(udf::kUdfSparablePartition, udf::kUdf201),
       Expected("*UDF Sparable Partition", {0x01, 0x02})},
      {"UDF, VAT", udf::MakeUdfIdentifier(udf::kUdfVirtualAllocTbl, udf::kUdf150, 3),
       Expected("*UDF Virtual Alloc Tbl", {0x50, 0x01, 3})},
      {"domain", udf::MakeDomainIdentifier(udf::kUdf260, udf::kHardWriteProtect | udf::kSoftWriteProtect),
       Expected("*OSTA UDF Compliant", {0x60, 0x02, 3})},
      {"domain, writable", udf::MakeDomainIdentifier(udf::kUdf102, 0), Expected("*OSTA UDF Compliant", {0x02, 0x01})},
      {"contents 1.02", udf::MakePartitionContentsIdentifier(udf::kUdf102), Expected("+NSR02", {})},
      {"contents 1.50", udf::MakePartitionContentsIdentifier(udf::kUdf150), Expected("+NSR02", {})},
      {"contents 2.00", udf::MakePartitionContentsIdentifier(udf::kUdf200), Expected("+NSR03", {})},
      {"contents 2.60", udf::MakePartitionContentsIdentifier(udf::kUdf260), Expected("+NSR03", {})},
  };
  for (const Case& c : cases) EXPECT_EQ(BytesOf(c.record), c.bytes) << c.form;
}

TEST(EntityIdentifier, TheLongestUdfIdentifiersFillTheField) {
  for (std::string_view identifier : {udf::kUdfMetadataPartition, udf::kUdfSparablePartition}) {
    ASSERT_EQ(identifier.size(), 23u);
    const Bytes32 bytes = BytesOf(udf::MakeUdfIdentifier(identifier, udf::kUdf250));
    // No terminating zero fits: the text takes bytes 1 to 23, and byte 24 must already hold the
    // revision's low byte.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 24), identifier);
    EXPECT_EQ(bytes[24], 0x50);
  }
}

TEST(SetIdentifierRevision, ReplacesOnlyBytes24And25) {
  Bytes32 bytes;
  // 0xAA everywhere makes a write to a neighbouring byte visible, which zeros could hide.
  bytes.fill(0xAA);
  udf::SetIdentifierRevision(udf::kUdf201, bytes.data());
  Bytes32 expected;
  expected.fill(0xAA);
  expected[24] = 0x01;
  expected[25] = 0x02;
  EXPECT_EQ(bytes, expected);

  udf::EntityIdentifierRecord record = udf::MakeUdfIdentifier(udf::kUdfFreeEASpace, udf::kUdf102, 9);
  // Goes from 1.02 to 2.60; the 9 in the third suffix byte must survive.
  udf::SetIdentifierRevision(udf::kUdf260, record);
  EXPECT_EQ(BytesOf(record), Expected("*UDF FreeEASpace", {0x60, 0x02, 9}));
}

TEST(Charspec, Cs0IsType0WithTheOstaText) {
  const udf::CharspecRecord record = udf::MakeCs0Charspec();
  std::array<unsigned char, 64> bytes;
  std::memcpy(bytes.data(), &record, bytes.size());
  std::array<unsigned char, 64> expected{};
  std::memcpy(expected.data() + 1, "OSTA Compressed Unicode", 23);
  EXPECT_EQ(bytes, expected);
}

}  // namespace
