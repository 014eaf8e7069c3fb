/*
 * Serialises an extended file entry with distinctive values, converts the same entry to the plain
 * form and checks the field offsets of both. MakeExtendedEntry supplies the shared source, and
 * ExpectAreas checks the variable part behind the fixed fields: extended attributes first, then
 * the allocation descriptors. The conversion is also tried with an object size the plain form has
 * no field for. The last test covers copying the allocation descriptors out of an entry.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_FileEntry_Impl.h"
#include "udf/descriptors/FileEntryConversion.h"

namespace {

constexpr uint8_t kOsClass = 3;
// Six bytes here and two descriptors of eight give L_EA = 6 and L_AD = 16. The contents differ
// from one another, so swapped or lost areas show up in ExpectAreas.
const std::array<unsigned char, 6> kExtendedAttributes = {0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6};
const std::array<unsigned char, 8> kFirstDescriptor = {0x00, 0x08, 0x00, 0x00, 0x10, 0, 0, 0};
const std::array<unsigned char, 8> kSecondDescriptor = {0x88, 0x13, 0x00, 0x40, 0x20, 0, 0, 0};

udf::TimestampRecord Timestamp(int16_t year, uint8_t second) {
  udf::TimestampRecord record{};
  // The type sits in the top four bits and the offset from UTC, in minutes, in the lower twelve:
  // type 1 and 60 minutes.
  record.typeAndTimezone = 0x1000 | 60;
  record.year = year;
  record.month = 9;
  record.day = 28;
  record.second = second;
  return record;
}

// Every field an entry of this generator sets, with values that tell the fields apart.
CUDF_ExtendedFileEntry MakeExtendedEntry() {
  CUDF_ExtendedFileEntry entry(kOsClass, 0);
  entry.SetVersion(3);
  entry.SetTagLocation(0x1234);
  auto& fields = entry.Fields();
  fields.icbTag.fileType = 5;
  fields.icbTag.flags = 0x0220;
  fields.permissions = 0x14A5;
  fields.fileLinkCount = 2;
  // Larger than 32 bits, so a value cut to four bytes on the way would be noticed. The unique id
  // below is chosen in the same way.
  fields.informationLength = 0x1'0000'1388;
  // Has to equal the information length, or ConvertToFileEntry refuses the entry.
  fields.objectSize = 0x1'0000'1388;
  fields.logicalBlocksRecorded = 0x20'0003;
  // Each of the four times has its own year and second, so the table can tell which one landed at
  // an offset.
  fields.accessTime = Timestamp(2001, 1);
  fields.modificationTime = Timestamp(2002, 2);
  fields.creationTime = Timestamp(2003, 3);
  fields.attributeTime = Timestamp(2004, 4);
  fields.uniqueId = 0x1'0000'0020;
  // EXPECT is needed here: the ASSERT macros return without a value, which does not compile in a
  // function that returns an entry.
  EXPECT_TRUE(entry.SetExtendedAttributes(kExtendedAttributes));
  EXPECT_TRUE(entry.AppendAllocationDescriptor(kFirstDescriptor));
  EXPECT_TRUE(entry.AppendAllocationDescriptor(kSecondDescriptor));
  return entry;
}

void ExpectAreas(const std::vector<unsigned char>& bytes, size_t areasAt) {
  // Takes everything up to the end of the buffer, so surplus bytes behind the last descriptor fail
  // the comparison too.
  const std::vector<unsigned char> areas(bytes.begin() + static_cast<std::ptrdiff_t>(areasAt),
                                         bytes.end());
  std::vector<unsigned char> expected(kExtendedAttributes.begin(), kExtendedAttributes.end());
  expected.insert(expected.end(), kFirstDescriptor.begin(), kFirstDescriptor.end());
  expected.insert(expected.end(), kSecondDescriptor.begin(), kSecondDescriptor.end());
  EXPECT_EQ(areas, expected);
}

// ECMA-167 4/14.17 with the icbtag of 4/14.6 and OSTA UDF 2.3.6.
TEST(CUDF_ExtendedFileEntry, WritesTheFieldsOfTheExtendedFileEntry) {
  CUDF_ExtendedFileEntry entry = MakeExtendedEntry();
  const std::vector<unsigned char> bytes = UpdatedBytesOf(entry);
  ASSERT_EQ(bytes.size(), 216u + 6 + 16);
  EXPECT_EQ(entry.GetSize(), bytes.size());
  // Timestamps are 12 bytes long and start with the two-byte type and zone, so the access time at
  // 80 has its year at 82 and the next years follow at 94, 106 and 118.
  const DescriptorField fields[] = {
      {"tag identifier", 0, 2, 266},
      {"descriptor version", 2, 2, 3},
      {"tag serial number", 6, 2, 1},
      {"tag location", 12, 4, 0x1234},
      {"prior recorded number of direct entries", 16, 4, 0},
      {"strategy type", 20, 2, 4},
      {"strategy parameter", 22, 2, 0},
      {"maximum number of entries", 24, 2, 1},
      {"file type", 27, 1, 5},
      {"parent ICB block", 28, 4, 0},
      {"parent ICB partition", 32, 2, 0},
      {"ICB flags", 34, 2, 0x0220},
      {"uid", 36, 4, 0xFFFFFFFF},
      {"gid", 40, 4, 0xFFFFFFFF},
      {"permissions", 44, 4, 0x14A5},
      {"file link count", 48, 2, 2},
      {"record format", 50, 1, 0},
      {"record display attributes", 51, 1, 0},
      {"record length", 52, 4, 0},
      {"information length", 56, 8, 0x1'0000'1388},
      {"object size", 64, 8, 0x1'0000'1388},
      {"logical blocks recorded", 72, 8, 0x20'0003},
      {"access time year", 82, 2, 2001},
      {"modification time year", 94, 2, 2002},
      {"creation time year", 106, 2, 2003},
      {"attribute time year", 118, 2, 2004},
      {"attribute time second", 124, 1, 4},
      {"checkpoint", 128, 4, 1},
      {"reserved", 132, 4, 0},
      {"extended attribute ICB length", 136, 4, 0},
      {"stream directory ICB length", 152, 4, 0},
      {"implementation identifier flags", 168, 1, 0},
      {"implementation OS class", 192, 1, kOsClass},
      {"unique id", 200, 8, 0x1'0000'0020},
      {"L_EA", 208, 4, 6},
      {"L_AD", 212, 4, 16},
  };
  ExpectFields(bytes, fields);
  // The explicit length keeps the final NUL in the view, so the comparison also shows that the
  // name ends there.
  EXPECT_EQ(TextAt(bytes, 169, 6), std::string_view("*Vexa\0", 6));
  EXPECT_EQ(Le16(&bytes[80]), 0x1000 | 60) << "access time type and zone";
  ExpectAreas(bytes, 216);
  // The fixed part behind the tag is 216 - 16 = 200 bytes; both variable areas are covered by the
  // CRC as well.
  ExpectTagChecksums(bytes, 200 + 6 + 16);
}

// ECMA-167 4/14.9: the same entry in the plain form.
TEST(CUDF_FileEntry, TakesEveryFieldItHasFromTheExtendedEntry) {
  const CUDF_ExtendedFileEntry extended = MakeExtendedEntry();
  // Created with another OS class and serial flag than the source. The OS class 3 and serial
  // number 1 expected below can therefore only come from the conversion.
  CUDF_FileEntry entry(0, 1);
  ASSERT_TRUE(udf::ConvertToFileEntry(extended, entry));
  const std::vector<unsigned char> bytes = UpdatedBytesOf(entry);
  ASSERT_EQ(bytes.size(), 176u + 6 + 16);
  // The plain form lacks the object size (8 bytes), creation time (12), a reserved field (4) and
  // the stream directory ICB (16). That makes it 40 bytes shorter, 176 against 216, and moves the
  // unique id from 200 to 160.
  const DescriptorField fields[] = {
      {"tag identifier", 0, 2, 261},
      {"descriptor version", 2, 2, 3},
      {"tag serial number", 6, 2, 1},
      {"tag location", 12, 4, 0x1234},
      {"strategy type", 20, 2, 4},
      {"maximum number of entries", 24, 2, 1},
      {"file type", 27, 1, 5},
      {"ICB flags", 34, 2, 0x0220},
      {"uid", 36, 4, 0xFFFFFFFF},
      {"gid", 40, 4, 0xFFFFFFFF},
      {"permissions", 44, 4, 0x14A5},
      {"file link count", 48, 2, 2},
      {"information length", 56, 8, 0x1'0000'1388},
      {"logical blocks recorded", 64, 8, 0x20'0003},
      {"access time year", 74, 2, 2001},
      {"modification time year", 86, 2, 2002},
      {"attribute time year", 98, 2, 2004},
      {"attribute time second", 104, 1, 4},
      {"checkpoint", 108, 4, 1},
      {"extended attribute ICB length", 112, 4, 0},
      {"implementation OS class", 152, 1, kOsClass},
      {"unique id", 160, 8, 0x1'0000'0020},
      {"L_EA", 168, 4, 6},
      {"L_AD", 172, 4, 16},
  };
  ExpectFields(bytes, fields);
  EXPECT_EQ(TextAt(bytes, 129, 6), std::string_view("*Vexa\0", 6));
  ExpectAreas(bytes, 176);
  ExpectTagChecksums(bytes, 160 + 6 + 16);
}

TEST(CUDF_FileEntry, IsNotMadeFromAnExtendedEntryWhoseObjectSizeItCannotRecord) {
  CUDF_ExtendedFileEntry extended = MakeExtendedEntry();
  // A difference of one byte is enough: the plain entry has only the information length, so a
  // differing object size would be lost.
  extended.Fields().objectSize = extended.Fields().informationLength + 1;
  CUDF_FileEntry entry(kOsClass, 0);
  EXPECT_FALSE(udf::ConvertToFileEntry(extended, entry));
  EXPECT_EQ(entry.GetSize(), 176u) << "the entry stays as it was";
  // Still zero, so the refusal came before this field was copied, and the caller's entry can be
  // used further.
  EXPECT_EQ(entry.Fields().uniqueId, 0u);
}

TEST(CUDF_FileEntry, CopiesTheAllocationDescriptorsOut) {
  CUDF_ExtendedFileEntry entry(kOsClass, 0);
  // Preset to a value other than zero, so the check below proves that the call writes the length
  // even when it returns null.
  uint32_t length = 99;
  EXPECT_EQ(entry.CopyAllocationDescriptors(length), nullptr) << "none yet";
  EXPECT_EQ(length, 0u);
  ASSERT_TRUE(entry.AppendAllocationDescriptor(kFirstDescriptor));
  // The caller owns the copy, and length tells how many bytes it holds.
  const std::unique_ptr<unsigned char[]> copy = entry.CopyAllocationDescriptors(length);
  ASSERT_EQ(length, kFirstDescriptor.size());
  EXPECT_TRUE(std::equal(kFirstDescriptor.begin(), kFirstDescriptor.end(), copy.get()));
}

}  // namespace
