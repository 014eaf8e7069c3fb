/*
 * Runs PlaceAllFileData over small made-up item lists and checks which extents each file gets,
 * where they lie, and which error names a file that cannot be placed. DataPlacement sets up the
 * tree, the partition and the scope. A test makes items with File, links them with List when there
 * are several, and calls Place; after that the entries, the extent list and the tree hold the
 * result. Errors arrive on the shared list behind ERRMyList, which Place empties first so that
 * leftovers of an earlier test do not spoil the counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/CompilationTestItem.h"
#include "support/ErrorEntries.h"
#include "support/NullSerialisationProgress.h"
#include "support/SizedStructure.h"
#include "support/StructureChildren.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CDataReceptionBuffer.h"
#include "udf/model/CItemFileHolder.h"
#include "udf/model/CStructureTree.h"
#include "support/DvdIfoBytes.h"
#include "udf/creator/CreatorLayoutRules.h"
#include "udf/creator/DVDVideoAligner.h"
#include "udf/creator/FileDataPlacement.h"
#include "udf/model/FileEntryTimes.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/partitions/PhysicalPartition.h"
#include "vexaerr/DiscMediaType.h"

namespace {

constexpr int64_t kBlock = 2048;
constexpr int64_t kGiB = int64_t{1} << 30;

// Type 0 is recorded data and type 1 is space allocated but not recorded. The defaulted comparison
// lets whole extent lists be compared with EXPECT_EQ.
struct ExtentShape {
  int type;
  int64_t length;
  bool operator==(const ExtentShape&) const = default;
};

void PrintTo(const ExtentShape& shape, std::ostream* os) {
  *os << "{type " << shape.type << ", " << shape.length << " bytes}";
}

// The data step over a physical partition from block 100, with one new entry per file made.
struct DataPlacement {
  explicit DataPlacement(uint32_t specialMode = udf::kModeNone, uint32_t discType = kMediumDvdPlusR)
      : tree(kBlock), parameters(CPortableTime(1400000000)) {
    parameters.bytesPerSector = kBlock;
    parameters.discTypeMask = discType;
    parameters.revisionFields.specialMode = specialMode;
    // The rules are derived once, so the mode and disc type must be in parameters by now. A
    // totalCapacity set later by a test still takes effect, as the scope points at parameters
    // itself.
    rules = udf::DeriveCreatorLayoutRules(parameters);
    auto* start = new SizedStructure(0, L"Start");
    tree.add(nullptr, start, 100 * kBlock);
    partition = boost::make_shared<udf::PhysicalPartition>(0, start, nullptr, &tree, kBlock);
    data = new udf::CFSStructureCompositeP(&tree, L"Data", partition.get(), &progress);
    tree.reparent(nullptr, data, 100 * kBlock);
    scope.tree = &tree;
    scope.data = data;
    scope.physicalPartition = partition.get();
    scope.newEntries = &entries;
    scope.extents = &extents;
    scope.parameters = &parameters;
    scope.rules = &rules;
    scope.serialisationProgress = &progress;
    scope.fileHolder = udf::CItemFileHolder::MakeShared();
  }

  // Adds an item and, unless withEntry is false, the file entry that is to receive its extents.
  // The item is in no list until a test chains it or passes it to Place.
  CompilationTestItem* File(const std::wstring& name, int64_t size, bool withEntry = true,
                            uint32_t fileType = 5) {
    items.push_back(CompilationTestItem::File(name, size));
    CompilationTestItem* item = items.back().get();
    if (withEntry) {
      const CConstFileSystemNameBuffer entryName("entry");
      auto* entry = new udf::CFSStructureFE(partition.get(), &parameters.revisionFields, false, false, 0,
                                            fileType, 1, udf::FileEntryTimes::AllAt(CPortableTime(0)),
                                            16, 0, &entryName, false);
      tree.add(nullptr, entry, 0);
      entries.Add(item, entry);
    }
    return item;
  }
  // Chains the items through CFileItem::GetNext in the order given.
  static CFileItem* List(const std::vector<CompilationTestItem*>& order) {
    // The last item's link is not touched. An item given twice closes a ring: {bad, good, bad}
    // links bad to good and good back to bad, which is the endless chain that ListedTwice needs.
    for (size_t index = 0; index + 1 < order.size(); ++index) order[index]->next = order[index + 1];
    return order.empty() ? nullptr : order.front();
  }
  std::vector<ExtentShape> ExtentsOf(CFileItem* item) const {
    std::vector<ExtentShape> shapes;
    for (const auto& extent : entries.At(entries.Find(item)).second->GetExtents()) {
      shapes.push_back({extent->GetType(), extent->GetLength(tree, kBlock)});
    }
    return shapes;
  }
  bool Place(CFileItem* listA, CFileItem* listB = nullptr) {
    ERRMyList()->RemoveAll();
    // Entries are appended in the order of the File calls, so they are put in item order here,
    // after the last one is added and before the placement uses them.
    entries.OrderByItem();
    return udf::PlaceAllFileData(scope, listA, listB);
  }

  udf::CStructureTree tree;
  NullSerialisationProgress progress;
  GeneratorParameters parameters;
  udf::CreatorLayoutRules rules;
  boost::shared_ptr<udf::PhysicalPartition> partition;
  udf::CFSStructureCompositeP* data;
  udf::NewEntryList entries;
  udf::FileExtentList extents;
  udf::FileDataScope scope;
  std::vector<std::unique_ptr<CompilationTestItem>> items;
};

struct SizeCase {
  int64_t size;
  std::vector<ExtentShape> extents;
  int64_t dataBlocks;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size << " bytes"; }

class FileDataExtents : public testing::TestWithParam<SizeCase> {};

// Extents hold less than 2^30 bytes, an empty file gets one empty extent, and the next file
// starts on a block.
TEST_P(FileDataExtents, CutTheDataAndEndOnABlock) {
  const SizeCase& c = GetParam();
  DataPlacement placement;
  CompilationTestItem* item = placement.File(L"file", c.size);
  ASSERT_TRUE(placement.Place(item));
  EXPECT_EQ(placement.ExtentsOf(item), c.extents);
  ASSERT_EQ(placement.extents.size(), c.extents.size());
  for (const auto& [listed, extent] : placement.extents) EXPECT_EQ(listed, item);
  EXPECT_EQ(placement.tree.GetSize(placement.data), c.dataBlocks * kBlock);
}

// The longest extent is 2^30 - 2048 bytes, the largest whole number of blocks below 2^30. So 2^30
// bytes need two extents, and 3 * 2^30 + 5 bytes leave 3 * 2048 + 5 = 6149 for a fourth after
// three full ones. Block counts round up: 2049 bytes take 2 blocks, the empty file takes none.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FileDataExtents,
    testing::Values(SizeCase{0, {{0, 0}}, 0}, SizeCase{1, {{0, 1}}, 1},
                    SizeCase{2047, {{0, 2047}}, 1}, SizeCase{2048, {{0, 2048}}, 1},
                    SizeCase{2049, {{0, 2049}}, 2},
                    SizeCase{kGiB, {{0, kGiB - kBlock}, {0, kBlock}}, kGiB / kBlock},
                    SizeCase{3 * kGiB + 5,
                             {{0, kGiB - kBlock}, {0, kGiB - kBlock}, {0, kGiB - kBlock}, {0, 3 * kBlock + 5}},
                             3 * kGiB / kBlock + 1}));

TEST(FileDataPlacement, PlacesListBBeforeListA) {
  DataPlacement placement;
  CompilationTestItem* a = placement.File(L"a", 10);
  CompilationTestItem* b = placement.File(L"b", 10);
  ASSERT_TRUE(placement.Place(a, b));
  ASSERT_EQ(placement.extents.size(), 2u);
  EXPECT_EQ(placement.extents.front().first, b);
  EXPECT_EQ(placement.extents.back().first, a);
  EXPECT_LT(placement.tree.GetPosition(placement.extents.front().second),
            placement.tree.GetPosition(placement.extents.back().second));
}

TEST(FileDataPlacement, WritesTheItemsData) {
  DataPlacement placement;
  CompilationTestItem* item = placement.File(L"a", 3000);
  ASSERT_TRUE(placement.Place(item));
  udf::CDataReceptionBuffer receiver;
  ASSERT_TRUE(placement.data->Write(placement.tree, receiver, kBlock));
  ASSERT_EQ(receiver.GetBuffer().size(), 2u * kBlock);
  for (int64_t offset = 0; offset < 3000; ++offset) {
    ASSERT_EQ(receiver.GetBuffer()[offset], CompilationTestItem::DataByte(offset)) << offset;
  }
  // The data ends within the second block; the remaining 1096 bytes up to 4096 must be zeros.
  for (int64_t offset = 3000; offset < 2 * kBlock; ++offset) ASSERT_EQ(receiver.GetBuffer()[offset], 0);
}

struct RealTimeCase {
  const char* name;
  uint32_t specialMode;
  uint32_t fileType;
  int64_t size;
  std::vector<ExtentShape> extents;
  bool aligned;
};

void PrintTo(const RealTimeCase& c, std::ostream* os) { *os << c.name; }

class RealTimeFileData : public testing::TestWithParam<RealTimeCase> {};

// On BD video discs a real-time file begins on an ECC block and fills its last one with space
// that is allocated but records nothing, a whole ECC block when the data ends on one.
TEST_P(RealTimeFileData, FillsWholeEccBlocks) {
  const RealTimeCase& c = GetParam();
  DataPlacement placement(c.specialMode, kMediumBdR);
  // The 5-byte file takes block 100, so the next free block is 101, no multiple of 32, and the
  // real-time file cannot be aligned by chance.
  placement.File(L"before", 5);
  CompilationTestItem* item = placement.File(L"CLIP.M2TS", c.size, true, c.fileType);
  ASSERT_TRUE(placement.Place(DataPlacement::List({placement.items[0].get(), item})));
  EXPECT_EQ(placement.ExtentsOf(item), c.extents);
  EXPECT_EQ(CountChildrenNamed(placement.tree, placement.data, L"Padding before real time file"),
            c.aligned ? 1u : 0u);
  if (c.aligned) {
    const int64_t eccBytes = 32 * kBlock;
    EXPECT_EQ(placement.tree.GetPosition(placement.extents.back().second) % eccBytes, 0);
  }
}

// One byte occupies one block, so 31 more complete the ECC block of 32. Data of exactly 32 blocks
// still gets a further 32. A plain file type or another mode gets neither this filler nor padding
// in front.
INSTANTIATE_TEST_SUITE_P(
    Modes, RealTimeFileData,
    testing::Values(RealTimeCase{"OneByte", udf::kModeBD_VIDEO, 249, 1, {{0, 1}, {1, 31 * kBlock}}, true},
                    RealTimeCase{"WholeEccBlock", udf::kModeBD_VIDEO_BDR_LOW, 249, 32 * kBlock,
                                 {{0, 32 * kBlock}, {1, 32 * kBlock}}, true},
                    RealTimeCase{"PlainFile", udf::kModeBD_VIDEO, 5, 1, {{0, 1}}, false},
                    RealTimeCase{"OtherMode", udf::kModeNone, 249, 1, {{0, 1}}, false}),
    [](const testing::TestParamInfo<RealTimeCase>& info) { return std::string(info.param.name); });

// The list comes from a function because its items must belong to the test's own DataPlacement,
// which does not exist yet when the cases are set up.
struct RefusalCase {
  const char* name;
  std::function<CFileItem*(DataPlacement&)> lists;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class FileDataRefusal : public testing::TestWithParam<RefusalCase> {};

// Each refusal names the item on the error list, so the host can say what to change.
TEST_P(FileDataRefusal, FailsWithAnErrorNamingTheItem) {
  DataPlacement placement;
  placement.parameters.totalCapacity = 1000;
  CFileItem* list = GetParam().lists(placement);
  EXPECT_FALSE(placement.Place(list));
  const std::vector<ErrorEntry> errors = ErrorEntries(*ERRMyList());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, L"UDFCreator");
  EXPECT_NE(errors[0].text.find(L"\"bad\""), std::wstring::npos) << errors[0].text;
  ERRMyList()->RemoveAll();
}

// InNoList returns just the good item, so bad has an entry and a byte of data that no list would
// place; an empty item left out the same way is accepted. LargerThanTheMedium sits on the bound: a
// file of exactly 1000 blocks is already refused.
INSTANTIATE_TEST_SUITE_P(
    Lists, FileDataRefusal,
    testing::Values(
        RefusalCase{"ListedTwice",
                    [](DataPlacement& p) {
                      CompilationTestItem* bad = p.File(L"bad", 1);
                      return DataPlacement::List({bad, p.File(L"good", 1), bad});
                    }},
        RefusalCase{"ChainComesBack",
                    [](DataPlacement& p) {
                      CompilationTestItem* bad = p.File(L"bad", 1);
                      bad->next = bad;
                      return bad;
                    }},
        RefusalCase{"WithoutEntry", [](DataPlacement& p) { return p.File(L"bad", 1, false); }},
        RefusalCase{"NegativeSize", [](DataPlacement& p) { return p.File(L"bad", -1); }},
        RefusalCase{"LargerThanTheMedium", [](DataPlacement& p) { return p.File(L"bad", 1000 * kBlock); }},
        RefusalCase{"InNoList",
                    [](DataPlacement& p) {
                      p.File(L"bad", 1);
                      return p.File(L"good", 1);
                    }}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(FileDataPlacement, LeavesAnEmptyItemOutOfTheListsAlone) {
  DataPlacement placement;
  CompilationTestItem* empty = placement.File(L"empty", 0);
  // An item without data loses nothing by being in no list, so the placement succeeds and its
  // entry gets no extents.
  EXPECT_TRUE(placement.Place(placement.File(L"listed", 1)));
  EXPECT_TRUE(placement.ExtentsOf(empty).empty());
}

// The same item is named whatever order the entries are kept in.
TEST(FileDataPlacement, OfSeveralItemsInNoListNamesTheOneAtTheLowestAddress) {
  DataPlacement placement;
  std::vector<CompilationTestItem*> lost;
  for (int i = 0; i < 8; ++i) {
    placement.File(L"empty" + std::to_wstring(i), 0);
    lost.push_back(placement.File(L"lost" + std::to_wstring(i), 1));
  }
  // Which item is expected depends on where the heap put them, so it is looked up and not taken as
  // lost0. std::less gives pointers to separate objects a total order, which a plain < does not
  // promise. The empty items are in no list either but must not be named.
  CompilationTestItem* first = *std::min_element(lost.begin(), lost.end(), std::less<>());
  EXPECT_FALSE(placement.Place(placement.File(L"listed", 1)));
  const std::vector<ErrorEntry> errors = ErrorEntries(*ERRMyList());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find(L"\"" + std::wstring(first->GetName()) + L"\""), std::wstring::npos)
      << errors[0].text;
  ERRMyList()->RemoveAll();
}

TEST(FileDataPlacement, TakesAFileJustSmallerThanTheMedium) {
  DataPlacement placement;
  placement.parameters.totalCapacity = 1000;
  // One byte below the capacity still fills all 1000 blocks and is accepted, so together with
  // LargerThanTheMedium this shows that the limit is compared in bytes.
  EXPECT_TRUE(placement.Place(placement.File(L"large", 1000 * kBlock - 1)));
}

// In the DVD-Video mode each file's padding lies right before its data, is free space, and the
// alignment log reaches the host as one hidden text; a file that cannot lie where its
// information files say fails the placement, naming it.
TEST(FileDataPlacement, DvdVideoFilesLieWhereTheirInformationFilesSay) {
  // The manager's information file takes the first 2 blocks. A menu at sector 4 gets 2 blocks of
  // padding, while one at sector 1 would lie inside that file and must be refused.
  for (const uint32_t menuStart : {4u, 1u}) {
    DataPlacement placement(udf::kModeDVDVideo);
    // Each round needs a new aligner, as it remembers the sequence it is in. It must live through
    // the Place call, which reaches it by the pointer in the scope.
    DVDVideoAligner aligner(0);
    placement.scope.aligner = &aligner;
    CompilationTestItem* manager = placement.File(L"VIDEO_TS/VIDEO_TS.IFO", 2 * kBlock);
    manager->content = dvdifo::Manager(9, 1, menuStart, {{1, 10}});
    CompilationTestItem* menu = placement.File(L"VIDEO_TS/VIDEO_TS.VOB", kBlock);
    const bool placed = placement.Place(DataPlacement::List({manager, menu}));
    const std::vector<ErrorEntry> errors = ErrorEntries(*ERRMyList());
    if (menuStart == 1) {
      EXPECT_FALSE(placed);
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors.front().text.find(L"the DVD-Video file \"VIDEO_TS/VIDEO_TS.VOB\" cannot be placed"),
                std::wstring::npos)
          << errors.front().text;
      continue;
    }
    ASSERT_TRUE(placed);
    ASSERT_EQ(placement.extents.size(), 2u);
    const int64_t ifoAt = placement.tree.GetPosition(placement.extents[0].second);
    const int64_t vobAt = placement.tree.GetPosition(placement.extents[1].second);
    // The distance is the menu's sector: 2 blocks of information file and 2 of padding.
    EXPECT_EQ(vobAt - ifoAt, 4 * kBlock);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, L"UDFCreator");
    EXPECT_EQ(errors[0].line, 1048);
    // Hidden, the log shows in the entry's detail only.
    CErrorClone log;
    ERRMyList()->GetAt(log, 1);
    wchar_t firstLine[128] = {};
    log.GetDescriptionLine(0, 1, firstLine, 128);
    EXPECT_STREQ(firstLine, L"Start of DVD Video file sequence with 1 title sets.");
    EXPECT_FALSE(log.Fatal());
    // The padding is named after the file without its folder, unlike the error text above, which
    // quotes the whole name.
    EXPECT_EQ(CountChildrenNamed(placement.tree, placement.data, L"Padding before VIDEO_TS.VOB file"), 1u);
  }
}

}  // namespace
