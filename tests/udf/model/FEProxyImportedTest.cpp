/*
 * Feeds hand-built file entry bytes to ExtUDFFileEntryClone and checks what FEProxyImported reads
 * out of them, then checks the sector arithmetic of CImportedExtent. RecordedBytes builds the
 * buffer, the clone takes it with a sector and a length, and the proxy combines the clone with a
 * partition to answer id, flags and block address. Proxy and extent get plain pointers, so clone
 * and partition are declared first and outlive them.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/OffsetPartition.h"
#include "udf/model/CImportedExtent.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/ExtUDFFileEntryClone.h"
#include "udf/model/FEProxyImported.h"

namespace {

constexpr int64_t kBlock = 2048;

// Tag and id are stored low byte first in zeroed bytes. The id is clipped where the buffer ends:
// length 167 with the id at 160 keeps seven of its eight bytes.
std::vector<uint8_t> RecordedBytes(uint16_t tag, size_t length, size_t idOffset, uint64_t id) {
  // Two bytes exist while the tag is written, even for length 0; the resize below cuts back to the
  // requested length.
  std::vector<uint8_t> bytes(std::max<size_t>(length, 2), 0);
  bytes[0] = static_cast<uint8_t>(tag);
  bytes[1] = static_cast<uint8_t>(tag >> 8);
  bytes.resize(length);
  for (int i = 0; i < 8 && idOffset + i < length; ++i) {
    bytes[idOffset + i] = static_cast<uint8_t>(id >> (8 * i));
  }
  return bytes;
}

struct UniqueIdCase {
  const char* name;
  uint16_t tag;
  size_t length;
  uint64_t expected;
};

void PrintTo(const UniqueIdCase& c, std::ostream* os) { *os << c.name; }

class ImportedProxyUniqueId : public testing::TestWithParam<UniqueIdCase> {};

// The id lies at 160 in a File Entry and at 200 in an Extended File Entry; bytes that do not
// reach it give 16, the first id a file may have.
TEST_P(ImportedProxyUniqueId, ReadsTheIdWhereTheFormRecordsIt) {
  const UniqueIdCase& c = GetParam();
  // Tag 257 also gets its id at 160, so the 16 expected there comes from the tag and not from
  // missing bytes.
  const size_t offset = c.tag == 266 ? 200 : 160;
  // This id has five significant bytes. The 167-byte case therefore holds its whole value and
  // still expects 16, because all eight bytes must be present.
  std::vector<uint8_t> bytes = RecordedBytes(c.tag, c.length, offset, 0x123456789A);
  ExtUDFFileEntryClone recorded(1000, static_cast<uint32_t>(bytes.size()), bytes.data(), 0, 0);
  OffsetPartition partition(0, 300, 5000);
  const udf::FEProxyImported proxy(&recorded, &partition, false);
  EXPECT_EQ(proxy.GetUniqueId(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ImportedProxyUniqueId,
    testing::Values(UniqueIdCase{"FileEntryOf170Bytes", 261, 170, 0x123456789A},
                    UniqueIdCase{"FileEntryOf167Bytes", 261, 167, 16},
                    UniqueIdCase{"ExtendedEntryOf200Bytes", 266, 200, 16},
                    UniqueIdCase{"ExtendedEntryOf216Bytes", 266, 216, 0x123456789A},
                    UniqueIdCase{"OtherTag", 257, 216, 16},
                    UniqueIdCase{"NoBytes", 261, 0, 16}),
    [](const testing::TestParamInfo<UniqueIdCase>& info) { return std::string(info.param.name); });

// The recorded sector becomes a block of the partition it lies in; the entry is neither owned
// nor rewritten, so it counts no links and has no entry here.
TEST(ImportedProxy, NamesTheRecordedSectorInThePartition) {
  std::vector<uint8_t> bytes = RecordedBytes(261, 176, 160, 20);
  ExtUDFFileEntryClone recorded(1000, 176, bytes.data(), 0, 0);
  auto partition = boost::make_shared<OffsetPartition>(3, 300, 5000);
  udf::CStructureTree tree{kBlock};
  for (const bool hidden : {false, true}) {
    udf::FEProxyImported proxy(&recorded, partition.get(), hidden);
    udf::BlockAddress address;
    proxy.GetLocation(address, tree, kBlock);
    EXPECT_EQ(address.GetPartition(), 3u);
    // Sector 1000 less the partition's start at 300.
    EXPECT_EQ(address.GetBlock(), 700);
    EXPECT_EQ(proxy.GetFlags(), hidden ? 1u : 0u);
    proxy.AddLink();
    EXPECT_EQ(proxy.GetFileEntry(), nullptr);
  }
  // Sector 200 lies before the partition's start at 300, so no block can name it and the call
  // throws.
  ExtUDFFileEntryClone outside(200, 176, bytes.data(), 0, 0);
  udf::BlockAddress address;
  EXPECT_THROW(udf::FEProxyImported(&outside, partition.get(), false).GetLocation(address, tree, kBlock),
               std::invalid_argument);
}

TEST(ImportedExtent, AnswersItsRecordedSectorsWithoutAStructure) {
  udf::CStructureTree tree{kBlock};
  OffsetPartition partition(0, 300, 5000);
  const udf::CImportedExtent extent(&partition, 1300, 4097, 0);
  EXPECT_EQ(extent.GetStartSector(tree, kBlock), 1300);
  // The length stays in bytes and is not rounded to blocks: 4097 is two blocks and one byte.
  EXPECT_EQ(extent.GetLength(tree, kBlock), 4097);
  EXPECT_EQ(extent.GetType(), 0);
  EXPECT_EQ(extent.GetStructure(), nullptr);
  udf::BlockAddress address;
  extent.GetBlockAddress(address, tree, kBlock);
  EXPECT_EQ(address.GetBlock(), 1000);
}

// The copy fixation hands over is the host's to keep: it owns its bytes.
TEST(FileEntryClone, KeepsItsOwnCopyOfTheBytes) {
  std::vector<uint8_t> bytes = RecordedBytes(261, 176, 160, 20);
  ExtUDFFileEntryClone clone(4711, 176, bytes.data(), 0, 0);
  // Overwriting the source proves the copy: a clone that kept the pointer would answer 0xEE at 0
  // and 160.
  bytes.assign(bytes.size(), 0xEE);
  const uint8_t* kept = nullptr;
  uint32_t length = 0;
  ASSERT_TRUE(clone.GetEntry(&kept, &length));
  EXPECT_EQ(length, 176u);
  EXPECT_EQ(kept[0], 261 & 0xFF);
  EXPECT_EQ(kept[160], 20);
  EXPECT_EQ(clone.GetSector(), 4711u);
  EXPECT_EQ(clone.GetType(), 41u);
  // Starting from 1 shows that the call itself writes both zeros.
  uint32_t first = 1;
  uint32_t second = 1;
  ASSERT_TRUE(clone.GetLocationPair(&first, &second));
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(second, 0u);
}

}  // namespace
