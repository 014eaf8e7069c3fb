/*
 * Fills a file set descriptor through its constructor and the record that Fields returns, then
 * checks the 512 serialised bytes against a table of offsets. The test sets only the two directory
 * ICBs, the two names and the tag values. The other expected values, such as the interchange
 * levels, character sets and domain identifier, have to be there after construction.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "support/DescriptorFields.h"
#include "udf/descriptors/CUDF_FileSetDescriptor.h"

namespace {

std::tm RecordingTime() {
  std::tm time{};
  // A std::tm counts years from 1900 and months from 0, so month 2 is March and the descriptor has
  // to record it as 3.
  time.tm_year = 2015 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 14;
  time.tm_hour = 9;
  time.tm_min = 26;
  time.tm_sec = 53;
  // A negative value leaves it to the time functions to find out whether daylight saving time
  // applies.
  time.tm_isdst = -1;
  return time;
}

// ECMA-167 4/14.1 with OSTA UDF 2.3.2.
TEST(CUDF_FileSetDescriptor, WritesTheFieldsOfTheFileSetDescriptor) {
  CUDF_FileSetDescriptor descriptor(RecordingTime(), 3, 0);
  descriptor.SetVersion(3);
  descriptor.SetTagLocation(0);
  // A reference into the descriptor, so the assignments below change it directly and have to come
  // before the update.
  udf::FileSetBodyRecord& fields = descriptor.Fields();
  fields.rootDirectoryIcb.extentLength = 2048;
  fields.rootDirectoryIcb.extentLocation.logicalBlockNumber = 2;
  fields.rootDirectoryIcb.extentLocation.partitionReferenceNumber = 1;
  fields.systemStreamDirectoryIcb.extentLength = 2048;
  fields.systemStreamDirectoryIcb.extentLocation.logicalBlockNumber = 3;
  // The first byte of a dstring is its compression ID and the last byte its used length, which
  // counts the ID. Length 1 therefore records an empty name; the two bytes land at 112 and 112 +
  // 127 = 239.
  fields.logicalVolumeIdentifier[0] = 8;
  fields.logicalVolumeIdentifier[127] = 1;
  fields.fileSetIdentifier[0] = 8;
  fields.fileSetIdentifier[31] = 1;

  const std::vector<unsigned char> bytes = UpdatedBytesOf(descriptor);
  ASSERT_EQ(bytes.size(), 512u);
  // No revision is set above, so the domain identifier still has 0x0102, the value it is
  // constructed with.
  const DescriptorField table[] = {
      {"tag identifier", 0, 2, 256},
      {"descriptor version", 2, 2, 3},
      {"tag serial number", 6, 2, 1},
      {"tag location", 12, 4, 0},
      {"recording year", 18, 2, 2015},
      {"recording month", 20, 1, 3},
      {"recording day", 21, 1, 14},
      {"recording second", 24, 1, 53},
      {"interchange level", 28, 2, 3},
      {"maximum interchange level", 30, 2, 3},
      {"character set list", 32, 4, 1},
      {"maximum character set list", 36, 4, 1},
      {"file set number", 40, 4, 0},
      {"file set descriptor number", 44, 4, 0},
      {"logical volume identifier character set type", 48, 1, 0},
      {"logical volume identifier compression", 112, 1, 8},
      {"logical volume identifier length", 239, 1, 1},
      {"file set character set type", 240, 1, 0},
      {"file set identifier compression", 304, 1, 8},
      {"file set identifier length", 335, 1, 1},
      {"copyright file identifier", 336, 8, 0},
      {"abstract file identifier", 368, 8, 0},
      {"root directory ICB length", 400, 4, 2048},
      {"root directory ICB block", 404, 4, 2},
      {"root directory ICB partition", 408, 2, 1},
      {"domain identifier flags", 416, 1, 0},
      {"domain revision placeholder", 440, 2, 0x0102},
      {"domain flags", 442, 1, 3},
      {"next extent", 448, 8, 0},
      {"system stream directory ICB length", 464, 4, 2048},
      {"system stream directory ICB block", 468, 4, 3},
      {"reserved", 480, 8, 0},
  };
  ExpectFields(bytes, table);
  // The explicit length of 24 keeps the NUL behind the 23 characters in the comparison.
  EXPECT_EQ(TextAt(bytes, 49, 24), std::string_view("OSTA Compressed Unicode\0", 24));
  EXPECT_EQ(TextAt(bytes, 241, 24), std::string_view("OSTA Compressed Unicode\0", 24));
  EXPECT_EQ(TextAt(bytes, 417, 20), std::string_view("*OSTA UDF Compliant\0", 20));
  ExpectTagChecksums(bytes, 496);
}

}  // namespace
