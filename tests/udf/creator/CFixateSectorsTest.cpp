#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <memory>
#include <vector>

#include "support/OffsetPartition.h"
#include "support/RecordedExtentsItem.h"
#include "udf/creator/CFixateSectors.h"
#include "udf/model/CDummyDataSource.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CStructureTree.h"
#include "udf/settings/GeneratorParameters.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/DiscMediaType.h"

inline bool operator==(const ItemExtentRecord& a, const ItemExtentRecord& b) {
  return a.block == b.block && a.length == b.length && a.partition == b.partition &&
         a.reserved == b.reserved;
}
inline void PrintTo(const ItemExtentRecord& r, std::ostream* os) {
  *os << "{" << r.block << ", " << r.length << ", " << r.partition << "}";
}

namespace {

constexpr int64_t kBlock = 2048;
constexpr int64_t kPartitionStart = 300;

// Entries at sectors 400 on, their data at sectors 1000 on, in a partition from sector 300.
class Fixation : public testing::Test {
 protected:
  Fixation() : parameters(CPortableTime(2020, 1, 1, 0, 0, 0, -1)) {
    parameters.bytesPerSector = kBlock;
    parameters.revisionFields = {udf::kUdf201, udf::kPartitionPhysical, udf::kModeNone, 0};
    parameters.discTypeMask = kMediumDvdPlusR;
  }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  udf::CFSStructureFE* NewEntry() {
    const CConstFileSystemNameBuffer name("FILE");
    auto* entry = new udf::CFSStructureFE(
        partition.get(), &parameters.revisionFields, true, false, 5, 5, 1,
        udf::FileEntryTimes::AllAt(CPortableTime(2020, 1, 1, 0, 0, 0, -1)), 16, 0, &name, false);
    tree.add(nullptr, entry, (400 + m_entries++) * kBlock);
    return entry;
  }
  void AddData(udf::CFSStructureFE* entry, int64_t sector, int64_t length) {
    auto* extent = new udf::CFSStructureFileExtent(
        partition.get(), std::make_unique<udf::CDummyDataSource>(length), entry, 0, nullptr);
    tree.add(nullptr, extent, sector * kBlock);
  }
  bool Fixate(FixationPairs pairs) {
    CFixateSectors fixation(std::move(pairs), &parameters, &tree, partition.get());
    return fixation.Fixate();
  }

  udf::CStructureTree tree{kBlock};
  boost::shared_ptr<OffsetPartition> partition =
      boost::make_shared<OffsetPartition>(4, kPartitionStart, 100000);
  GeneratorParameters parameters;

 private:
  int m_entries = 0;
};

// Each item learns its first sector and every extent as a block of the partition, between the
// two update calls; an item that brought its own recorded extents is left as it is.
TEST_F(Fixation, TellsEveryItemWhereItsDataLies) {
  ReportedItem two(L"two");
  udf::CFSStructureFE* twoEntry = NewEntry();
  AddData(twoEntry, 1000, 5000);
  AddData(twoEntry, 1003, 2048);
  ReportedItem kept(L"kept");
  TestRecordedExtents recorded;
  kept.extension = &recorded;
  kept.SetStartSector(99);
  udf::CFSStructureFE* keptEntry = NewEntry();
  ReportedItem noSink(L"noSink");
  noSink.withSink = false;
  udf::CFSStructureFE* noSinkEntry = NewEntry();
  AddData(noSinkEntry, 1010, 10);

  ASSERT_TRUE(Fixate({{&two, twoEntry}, {&kept, keptEntry}, {&noSink, noSinkEntry}}));
  EXPECT_EQ(two.GetStartSector(), 1000u);
  EXPECT_EQ(two.extents, (std::vector<ItemExtentRecord>{{700, 5000, 4, 0}, {703, 2048, 4, 0}}));
  EXPECT_EQ(two.updates, 1);
  EXPECT_EQ(kept.GetStartSector(), 99u);
  EXPECT_TRUE(kept.extents.empty());
  EXPECT_EQ(kept.updates, 1);
  EXPECT_EQ(noSink.GetStartSector(), 1010u);
  // Without an "MS Info File" there is no next session to hand entries to.
  EXPECT_EQ(two.handedOver + kept.handedOver + noSink.handedOver, 0);
}

TEST_F(Fixation, StopsAtAnItemThatCannotBeTold) {
  struct Case {
    const char* name;
    bool withData;
    int refuseFrom;
  };
  for (const Case& c : {Case{"entry without extents", false, -1}, Case{"extent refused", true, 0}}) {
    SCOPED_TRACE(c.name);
    ReportedItem failing(L"failing");
    failing.refuseExtentsFrom = c.refuseFrom;
    udf::CFSStructureFE* failingEntry = NewEntry();
    if (c.withData) AddData(failingEntry, 1000, 10);
    ReportedItem after(L"after");
    udf::CFSStructureFE* afterEntry = NewEntry();
    AddData(afterEntry, 1020, 10);
    EXPECT_FALSE(Fixate({{&failing, failingEntry}, {&after, afterEntry}}));
    EXPECT_EQ(failing.updates, 1);
    EXPECT_EQ(after.updates, 0);
  }
}

// With an "MS Info File" every other item gets its entry's final bytes and sector for the next
// session; the information file itself and entries of a metadata partition get none.
TEST_F(Fixation, HandsOverTheFinalEntriesForTheNextSession) {
  ReportedItem file(L"file");
  udf::CFSStructureFE* fileEntry = NewEntry();
  AddData(fileEntry, 1000, 5000);
  ReportedItem info(L"info");
  udf::CFSStructureFE* infoEntry = NewEntry();
  AddData(infoEntry, 1010, 100);
  parameters.msInfoFile = &info;

  ASSERT_TRUE(Fixate({{&file, fileEntry}, {&info, infoEntry}}));
  EXPECT_EQ(info.handedOver, 0);
  ASSERT_EQ(file.handedOver, 1);
  EXPECT_EQ(file.handedSector, 400u);
  const auto built = fileEntry->BuildForFixation(tree, kBlock);
  ASSERT_TRUE(built);
  EXPECT_EQ(file.handedEntry, std::vector<uint8_t>(built->begin(), built->end()));
  EXPECT_EQ(file.handedEntry[0], 266 & 0xFF);
  // The tag names the entry's block in its partition.
  EXPECT_EQ(file.handedEntry[12], 100);

  ReportedItem metadataFile(L"metadata");
  udf::CFSStructureFE* metadataEntry = NewEntry();
  AddData(metadataEntry, 1020, 10);
  parameters.revisionFields.revision = udf::kUdf250;
  ASSERT_TRUE(Fixate({{&metadataFile, metadataEntry}}));
  EXPECT_EQ(metadataFile.handedOver, 0);
}

}  // namespace
