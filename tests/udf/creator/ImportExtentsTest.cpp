#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <memory>
#include <vector>

#include "support/ErrorEntries.h"
#include "support/OffsetPartition.h"
#include "support/RecordedExtentsItem.h"
#include "udf/creator/ImportExtents.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/udf_exception.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

constexpr int64_t kBlock = 2048;
constexpr int64_t kLargest = 0x40000000 - kBlock;

struct SectorRun {
  int64_t sector;
  int64_t length;
  bool operator==(const SectorRun&) const = default;
};

void PrintTo(const SectorRun& run, std::ostream* os) { *os << "{" << run.sector << ", " << run.length << "}"; }

class ImportedExtents : public testing::Test {
 protected:
  void SetUp() override { ERRMyList()->RemoveAll(); }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  udf::CFSStructureFE* NewEntry() {
    const CConstFileSystemNameBuffer name("FILE");
    entries.push_back(std::make_unique<udf::CFSStructureFE>(
        partition.get(), &fields, false, false, 0, 5, 1,
        udf::FileEntryTimes::AllAt(CPortableTime(2020, 1, 1, 0, 0, 0, -1)), 16, 0, &name, false));
    return entries.back().get();
  }
  std::vector<SectorRun> RunsOf(const udf::CFSStructureFE& entry) const {
    std::vector<SectorRun> runs;
    for (const auto& extent : entry.GetExtents()) {
      runs.push_back({extent->GetStartSector(tree, kBlock), extent->GetLength(tree, kBlock)});
    }
    return runs;
  }
  bool Import(const std::vector<std::pair<CFileItem*, udf::CFSStructureFE*>>& pairs,
              int64_t capacity = -1) {
    return udf::ImportExtents(pairs, partition.get(), 0, &lowest, &highest, kBlock, capacity);
  }

  udf::CStructureTree tree{kBlock};
  boost::shared_ptr<OffsetPartition> partition = boost::make_shared<OffsetPartition>(0, 0, 1 << 30);
  udf::RevisionFields fields{udf::kUdf150, udf::kPartitionPhysical, udf::kModeNone, 0};
  std::vector<std::unique_ptr<udf::CFSStructureFE>> entries;
  int64_t lowest = 0;
  int64_t highest = 0;
};

// Without recorded extents the item's size runs from its recorded start, cut where one
// allocation descriptor ends; recorded extents of 2^30 bytes or more are cut the same way.
TEST_F(ImportedExtents, CutsRunsThatOneDescriptorCannotHold) {
  constexpr int64_t kThreeGiB = int64_t{3} << 30;
  const std::vector<SectorRun> threeGiB = {{1000, kLargest},
                                     {1000 + 524287, kLargest},
                                     {1000 + 2 * 524287, kLargest},
                                     {1000 + 3 * 524287, 6144}};
  ReportedItem sized(L"sized");
  sized.size = kThreeGiB;
  sized.SetStartSector(1000);
  TestRecordedExtents recorded;
  recorded.records = {{1000, static_cast<uint64_t>(kThreeGiB), {}}};
  ReportedItem listed(L"listed");
  listed.extension = &recorded;
  ReportedItem empty(L"empty");
  empty.SetStartSector(77);
  udf::CFSStructureFE* sizedEntry = NewEntry();
  udf::CFSStructureFE* listedEntry = NewEntry();
  udf::CFSStructureFE* emptyEntry = NewEntry();
  ASSERT_TRUE(Import({{&sized, sizedEntry}, {&listed, listedEntry}, {&empty, emptyEntry}}));
  EXPECT_EQ(RunsOf(*sizedEntry), threeGiB);
  EXPECT_EQ(RunsOf(*listedEntry), threeGiB);
  // An empty file still names where it lies.
  EXPECT_EQ(RunsOf(*emptyEntry), (std::vector<SectorRun>{{77, 0}}));
  EXPECT_EQ(lowest, 77);
  EXPECT_EQ(highest, 1000 + 3 * 524287 + 3);
}

TEST_F(ImportedExtents, ReachesTheEndOfTheLastBlock) {
  TestRecordedExtents recorded;
  recorded.records = {{5000, 4097, {}}};
  ReportedItem item(L"item");
  item.extension = &recorded;
  udf::CFSStructureFE* entry = NewEntry();
  ASSERT_TRUE(Import({{&item, entry}}, 6000));
  EXPECT_EQ(lowest, 5000);
  EXPECT_EQ(highest, 5003);
  EXPECT_EQ(RunsOf(*entry), (std::vector<SectorRun>{{5000, 4097}}));
}

// A record the host cannot give fails the import before any entry has changed.
TEST_F(ImportedExtents, InsertsNothingWhenARecordCannotBeRead) {
  TestRecordedExtents good;
  good.records = {{100, 2048, {}}};
  TestRecordedExtents bad;
  bad.records = {{200, 2048, {}}, {300, 2048, {}}};
  bad.failFrom = 1;
  ReportedItem first(L"first");
  first.extension = &good;
  ReportedItem second(L"second");
  second.extension = &bad;
  udf::CFSStructureFE* firstEntry = NewEntry();
  udf::CFSStructureFE* secondEntry = NewEntry();
  EXPECT_FALSE(Import({{&first, firstEntry}, {&second, secondEntry}}));
  EXPECT_TRUE(firstEntry->GetExtents().empty());
  EXPECT_TRUE(secondEntry->GetExtents().empty());
}

// Recorded data that ends beyond the medium cannot be there: the prepare fails for lack of
// capacity instead of stretching the partition past the medium.
TEST_F(ImportedExtents, RefusesDataBeyondTheMedium) {
  struct Case {
    const char* name;
    uint64_t sector;
    uint64_t length;
    int64_t capacity;
  };
  for (const Case& c : {Case{"past the capacity", 5999, 4097, 6000},
                        Case{"past 32-bit blocks", 0xFFFFFFFF, 4096, -1},
                        Case{"absurd length", 10, ~uint64_t{0}, -1}}) {
    SCOPED_TRACE(c.name);
    TestRecordedExtents recorded;
    recorded.records = {{c.sector, c.length, {}}};
    ReportedItem item(L"item");
    item.extension = &recorded;
    udf::CFSStructureFE* entry = NewEntry();
    try {
      Import({{&item, entry}}, c.capacity);
      ADD_FAILURE() << "no lack of capacity";
    } catch (const udf_exception& failure) {
      EXPECT_EQ(failure.GetCode(), -4);
    }
    EXPECT_TRUE(entry->GetExtents().empty());
    const std::vector<ErrorEntry> errors = ErrorEntries(*ERRMyList());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, -4);
    ERRMyList()->RemoveAll();
  }
}

}  // namespace
