#include "udf/transfer/CUDFPartialTransferItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/DiskFileItem.h"
#include "support/SizedStructure.h"
#include "support/TemporaryFolder.h"
#include "support/TestFileEntry.h"
#include "udf/model/CDummyDataSource.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CFileItemDataSource.h"
#include "udf/transfer/CSerialisationProgress.h"
#include "udf/model/CStructureTree.h"

namespace {

constexpr int64_t kBlock = 2048;

class CUDFPartialTransferItemTest : public ::testing::Test {
 protected:
  template <class Structure>
  Structure* Place(Structure* structure, int64_t block) {
    m_tree.add(nullptr, structure, block * kBlock);
    return structure;
  }

  TrackInfoRecord Record() {
    TrackInfoRecord record;
    EXPECT_EQ(m_item.GetTrackInfo(&record), 0);
    return record;
  }

  udf::CStructureTree m_tree{kBlock};
  udf::CSerialisationProgress m_progress{&m_tree, kBlock};
  udf::CUDFPartialTransferItem m_item;
};

TEST_F(CUDFPartialTransferItemTest, AGroupIsOneDataTrackOfItsWholeBlocks) {
  auto* first = Place(new SizedStructure(2 * kBlock), 10);
  auto* second = Place(new SizedStructure(kBlock + 952), 12);
  m_item.SetUp({first, second}, &m_tree, &m_progress, kBlock, false);
  const TrackInfoRecord record = Record();
  EXPECT_EQ(record.Mode, TRM_DATA_MODE1);
  EXPECT_EQ(record.Control, 4);
  EXPECT_EQ(record.LengthCount, 1u);
  EXPECT_EQ(record.Lengths[0], 150u);
  EXPECT_EQ(record.Lengths[1], 3u);
  EXPECT_EQ(m_item.HasFixedStart(), 0);
  EXPECT_EQ(m_item.GetStartAddress(), CTransferItem::kNoStartAddress);
  m_item.SetStartAddress(77);
  EXPECT_EQ(m_item.GetStartAddress(), 77u);
  EXPECT_EQ(m_item.SetPreGap(30), 0);
  EXPECT_EQ(Record().Lengths[0], 150u);
}

TEST_F(CUDFPartialTransferItemTest, AFixedStartGroupStartsAtItsFirstBlockWithoutPreGap) {
  auto* first = Place(new SizedStructure(kBlock), 40000);
  m_item.SetUp({first}, &m_tree, &m_progress, kBlock, true);
  EXPECT_EQ(Record().Lengths[0], 0u);
  EXPECT_EQ(m_item.HasFixedStart(), 1);
  m_item.SetStartAddress(77);
  EXPECT_EQ(m_item.GetStartAddress(), 40000u);
}

TEST_F(CUDFPartialTransferItemTest, DescribesSectorsByFileOrStructure) {
  TemporaryFolder folder;
  WriteFileBytes(folder.File("movie.vob"), std::string(10000, 'm'));
  DiskFileItem file(folder.WideFile(L"movie.vob"), 10000);
  TestFileEntry entry;
  auto* head = Place(new udf::CFSStructureFileExtent(
                         nullptr, std::make_unique<udf::CFileItemDataSource>(&file, 0, 10000), &entry, 0, nullptr),
                     300);
  std::unique_ptr<udf::IFSStructureUDF> tail(head->SplitAt(6144, m_tree, kBlock));
  Place(new SizedStructure(kBlock, L"Anchor Volume Descriptor Pointer"), 256);
  Place(new udf::CFSStructureFileExtent(nullptr, std::make_unique<udf::CDummyDataSource>(kBlock), nullptr, 1, nullptr),
        400);
  m_item.SetUp({head}, &m_tree, &m_progress, kBlock, false);

  struct Case {
    int64_t sector;
    bool found;
    std::wstring name;
    int64_t size;
  };
  const Case cases[] = {
      {302, true, file.Path(), 10000},
      {256, true, L"<Anchor Volume Descriptor Pointer>", kBlock},
      {300, true, file.Path(), 10000},
      {400, true, L"<dummy>", kBlock},
      {1000, false, L"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sector);
    std::wstring name;
    int64_t size = 0;
    EXPECT_EQ(m_item.FindStructureAtSector(c.sector, name, size), c.found);
    if (!c.found) continue;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(size, c.size);
  }
}

TEST_F(CUDFPartialTransferItemTest, AnEmptyReceiveWritesNothingAndSucceeds) {
  m_item.SetUp({}, &m_tree, &m_progress, kBlock, false);
  EXPECT_TRUE(m_item.Receive(nullptr, 0));
  EXPECT_EQ(m_progress.GetBytesWritten(), 0u);
  EXPECT_EQ(m_item.GenerateData(0), -2);
}

}  // namespace
