/*
 * Checks the sparing table that maps damaged packets to a spare area. Each case places a table and
 * a spare area in a tree, links the two and compares the written bytes with fields computed from
 * the case. The link through SetSpareArea is a step of its own, and without it nothing is written.
 * The last test goes below the structure to the layout class and checks the limits of what its
 * entries can record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/DescriptorFields.h"
#include "support/RecordingReceiver.h"
#include "support/SizedStructure.h"
#include "udf/descriptors/CUDF_SparingTableLayout.h"
#include "udf/model/CFSStructureSparingTable.h"
#include "udf/model/CStructureTree.h"
#include "vexaerr/DiscMediaType.h"

namespace {

using udf::CFSStructureSparingTable;

constexpr int64_t kBlock = 2048;
// Stands in the original location of an entry whose spare packet is not yet in use.
constexpr uint32_t kAvailable = 0xFFFFFFFF;

struct TableCase {
  const char* name;
  udf::UdfRevision revision;
  uint32_t specialMode;
  uint32_t discTypeMask;
  int64_t tableBlock;
  int64_t spareBlock;
  // Expected:
  uint16_t version;
  uint32_t entries;
  // In blocks, and also the distance between two neighbouring spare packets.
  uint32_t packetLength;
};

// A table at a chosen block with its spare area at another, both at the top level of a tree.
struct PlacedTable {
  // The table is given the address of the fields, so they are filled in before it is built and
  // live in the same object.
  explicit PlacedTable(const TableCase& c) : tree(kBlock) {
    fields.revision = c.revision;
    fields.partitionType = udf::kPartitionSparable;
    fields.specialMode = c.specialMode;
    table = new CFSStructureSparingTable(c.discTypeMask, &fields);
    tree.add(nullptr, table, c.tableBlock * kBlock);
    // The spare area holds exactly the expected packets, 32 * 16 = 512 blocks for Udf201Dvd. The
    // table has to find the packet length by itself to arrive at the same count.
    spareArea = new SizedStructure(int64_t{c.entries} * c.packetLength * kBlock, L"Spare Area");
    tree.add(nullptr, spareArea, c.spareBlock * kBlock);
  }

  udf::RevisionFields fields;
  udf::CStructureTree tree;
  CFSStructureSparingTable* table;
  SizedStructure* spareArea;
};

class SparingTableBytes : public ::testing::TestWithParam<TableCase> {};

// The bytes of OSTA UDF 2.2.12, every entry available, each naming its own spare packet.
TEST_P(SparingTableBytes, NameEverySparePacketAsAvailable) {
  const TableCase& c = GetParam();
  PlacedTable placed(c);
  placed.table->SetSpareArea(placed.spareArea);
  EXPECT_EQ(placed.table->GetSparePacketCount(), c.entries);
  // 56 fixed bytes and 8 for each entry: 312 bytes for 32 entries, 4152 for 512. The larger table
  // spans three blocks and is still expected in one chunk.
  const size_t size = 56 + 8 * size_t{c.entries};
  EXPECT_EQ(placed.table->GetSize(placed.tree, kBlock), static_cast<int64_t>(size));

  RecordingReceiver receiver;
  ASSERT_TRUE(placed.table->Write(placed.tree, receiver, kBlock));
  ASSERT_EQ(receiver.chunks, std::vector<int64_t>{static_cast<int64_t>(size)});
  const Bytes bytes = receiver.GetBuffer();
  // The CRC length is the whole size without the 16 bytes of the tag, so here the entries are
  // covered too.
  ExpectTag(bytes.data(), {0, c.version, 1, static_cast<uint32_t>(c.tableBlock),
                           static_cast<uint16_t>(40 + 8 * c.entries)});
  std::vector<Field> fields = {
      {"sparing identifier", 16, EntityId(0, "*UDF Sparing Table", Le(c.revision.GetValue(), 2))},
      {"reallocation table length", 48, Le(c.entries, 2)},
  };
  for (uint32_t i = 0; i < c.entries; ++i) {
    // An entry is two 32-bit numbers. For Udf201Dvd, entry 1 starts at byte 64 and maps to block
    // 288 + 16 = 304.
    const size_t at = 56 + 8 * size_t{i};
    fields.push_back({"original location " + std::to_string(i), at, Le(kAvailable, 4)});
    fields.push_back({"mapped location " + std::to_string(i), at + 4,
                      Le(uint64_t(c.spareBlock) + uint64_t{i} * c.packetLength, 4)});
  }
  ExpectFields(bytes.data(), 16, size, fields);
}

INSTANTIATE_TEST_SUITE_P(
    RevisionsModesAndMedia, SparingTableBytes,
    ::testing::Values(
        TableCase{"Udf150", udf::kUdf150, udf::kModeNone, kMediumCdRw, 900, 1000, 2, 32, 32},
        // Up to 2.00 the packet is 32 blocks even on DVDs; from 2.01 writable DVDs use 16.
        TableCase{"Udf200Dvd", udf::kUdf200, udf::kModeNone, kMediumDvdRw, 64, 96, 3, 32, 32},
        TableCase{"Udf201Dvd", udf::kUdf201, udf::kModeNone, kMediumDvdRw, 272, 288, 3, 32, 16},
        TableCase{"Udf201Cd", udf::kUdf201, udf::kModeNone, kMediumCdRw, 288, 320, 3, 32, 32},
        TableCase{"Udf250Bd", udf::kUdf250, udf::kModeNone, kMediumBdRe, 288, 320, 3, 32, 32},
        TableCase{"DvdMinusVr", udf::kUdf201, udf::kModeDVDMinusVR, kMediumDvdRw, 272, 288, 3, 512,
                  16}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST(CFSStructureSparingTable, WithoutASpareAreaWritesNothing) {
  // The spare area is in the tree, but the table was never told about it.
  PlacedTable placed({"", udf::kUdf150, udf::kModeNone, kMediumCdRw, 900, 1000, 2, 32, 32});
  RecordingReceiver receiver;
  EXPECT_FALSE(placed.table->Write(placed.tree, receiver, kBlock));
  EXPECT_TRUE(receiver.chunks.empty());
}

// A location that wrapped round 32 bits would send a remapped packet onto data.
TEST(CUDF_SparingTableLayout, RefusesEntriesThatCannotBeRecorded) {
  CUDF_SparingTableLayout layout;
  // The second entry would be at 0xFFFFFFF0 + 16, which is 2^32. The whole call is refused, the
  // first entry included, as the length checked below shows.
  EXPECT_FALSE(layout.AddFreeEntries(2, 0xFFFFFFF0u, 16));
  EXPECT_TRUE(layout.AddFreeEntries(1, 0xFFFFFFF0u, 16));
  // One entry is already there, and 0xFFFF more would make 0x10000, too many for the 16-bit table
  // length.
  EXPECT_FALSE(layout.AddFreeEntries(0xFFFF, 0, 1));
  EXPECT_EQ(layout.GetReallocationTableLength(), 1);
  EXPECT_EQ(layout.GetSize(), 64u);
}

}  // namespace
