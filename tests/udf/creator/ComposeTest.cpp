/*
 * Runs udf::Compose on prepared regions and checks where each region and group lands, in blocks,
 * and how failures are reported. CreatedRegions supplies the structures, parameters and result
 * lists; a test adjusts them, composes once through ComposeImage or ComposeCode, and then reads
 * positions back from the image's tree. Tables cover the layouts by medium, mode and revision, and
 * the exact limits of capacity. Further tests add the technology's structures, a layer break
 * answered by the recorder, and the report left in the shared error list, which has to be cleared
 * before a test that inspects it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvane/CKVLState.h"
#include "portable/CTextError.h"
#include "support/CreatedRegions.h"
#include "support/TestFileItem.h"
#include "support/TestRecorder.h"
#include "udf/creator/Compose.h"
#include "udf/model/StructureBlocks.h"
#include "udf/model/udf_exception.h"
#include "vexaerr/CVexaErrorList.h"

namespace {

using udf::kModeBD_VIDEO;
using udf::kModeDVDPlusVR;
using udf::kModeNone;
using udf::kPartitionPhysical;
using udf::kPartitionVirtual;

constexpr int64_t kBlock = CreatedRegions::kBlock;

// Lets every exception through, for tests that care about its type. The recorder, technology and
// aligner are optional and null by default; groups and regions are filled in the image itself.
void ComposeImage(CreatedRegions& image, IRecorder* recorder = nullptr,
                  udf::CKVLState* technology = nullptr, DVDVideoAligner* aligner = nullptr) {
  // The same tree serves both position parameters, so the places set while composing are the ones
  // the helpers below read.
  udf::Compose(image.fileSystem, &image.progress, &image.tree, &image.tree, &image.parameters,
               technology, aligner, &image.result, recorder, &image.groups, &image.regions);
}

// 0 when the image was composed, else the code of the udf_exception.
int32_t ComposeCode(CreatedRegions& image, IRecorder* recorder = nullptr,
                    udf::CKVLState* technology = nullptr, DVDVideoAligner* aligner = nullptr) {
  // Only udf_exception is turned into a code. Any other exception leaves the function and fails
  // the test, so a std::runtime_error cannot pass for a refusal.
  try {
    ComposeImage(image, recorder, technology, aligner);
    return 0;
  } catch (const udf_exception& failure) {
    return failure.GetCode();
  }
}

// Gives name, first block and block count: "Trailer Track @400 288" covers blocks 400 to 687.
std::wstring Place(const udf::IFSStructureUDF& structure, const udf::IPositionManager& pm) {
  return structure.GetName() + L" @" +
         std::to_wstring(udf::GetStructureBlock(structure, pm, kBlock)) + L" " +
         std::to_wstring(udf::GetStructureBlockCount(structure, pm, kBlock));
}

// Keeps the order of the region list, which is not the order on the medium: the free space is
// listed before the bitmap and the region after the data, even where it starts behind them.
std::vector<std::wstring> RegionPlaces(const CreatedRegions& image) {
  std::vector<std::wstring> places;
  for (const udf::IFSStructureUDF* region : image.regions)
    places.push_back(Place(*region, image.tree));
  return places;
}

// Shows only the first structure of a group, which must exist. A group split at a layer break
// needs its second structure checked separately.
std::vector<std::wstring> GroupPlaces(const CreatedRegions& image) {
  std::vector<std::wstring> places;
  for (const udf::StructureGroup& group : image.groups) {
    places.push_back(Place(*group.structures.front(), image.tree) + L" fixed " +
                     std::to_wstring(group.fixedStart) + L" include " +
                     std::to_wstring(group.includeFlag));
  }
  return places;
}

// The last block that any group writes, plus one.
int64_t WrittenEnd(const CreatedRegions& image) {
  int64_t end = 0;
  for (const udf::StructureGroup& group : image.groups) {
    // Only the first structure counts, which is enough while no layer break splits a group. The
    // fixed groups need not come in order of position, hence the maximum over all of them.
    const udf::IFSStructureUDF& first = *group.structures.front();
    end = std::max(end, udf::GetStructureBlock(first, image.tree, kBlock) +
                            udf::GetStructureBlockCount(first, image.tree, kBlock));
  }
  return end;
}

// One setting and the whole layout expected from it. In the first row 288 + 8 + 96 = 392 blocks
// are padded by 8 to 400, a multiple of the 16-block ECC block, and the trailer's 288 blocks bring
// the total to 688.
struct LayoutCase {
  const char* name;
  RegionSettings settings;
  // Adds the sectors at blocks 15, 16 and 256, which lie in front of the session and are written
  // with a fixed start.
  bool continuedDisc;
  // Normally keeps the trailer directly behind the session instead of at the medium's end: on
  // DVD-RAM it moves from block 1712 to 400. The DVD+VR row shows the exception, where it stays at
  // 1712.
  bool earlierDataBeyondSessionStart;
  std::vector<std::wstring> regions;
  std::vector<std::wstring> groups;
  // The sum over the groups with include 1, not the distance to the last block. The DVD-RAM row
  // counts 400 + 288 = 688 although its trailer ends at 2000, and the continued disc leaves out
  // the 3 + 1 + 1 blocks of its fixed sectors.
  int64_t totalBlocks;
};

// Positions follow from the fixture's sizes: a volume structure of 288 blocks, 8 blocks of
// metadata content, 96 of file data, a trailer of 16 + ECC padding + 256 blocks and an ECC block.
const LayoutCase kLayoutCases[] = {
    {"DVD-R, 2.01: one track, the trailer in the session",
     {kMediumDvdR, kModeNone, udf::kUdf201, kPartitionPhysical, 0, -1},
     false,
     false,
     {L"Volume Structure @0 288", L"Sparing Section @288 0", L"Before Meta Data @288 0",
      L"Meta Data @288 8", L"Data @296 96", L"Partition Free Space @400 0",
      L"Unallocated Space Bitmap @392 0", L"After Data @392 8", L"Trailer Track @400 288"},
     {L"New UDF Structures @0 688 fixed 0 include 1"},
     688},
    {"DVD-R, 2.60: metadata partition and its mirror",
     {kMediumDvdR, kModeNone, udf::kUdf260, kPartitionPhysical, 0, -1},
     false,
     false,
     {L"Volume Structure @0 288", L"Sparing Section @288 0", L"Before Meta Data @288 16",
      L"Meta Data @304 32", L"Data @336 96", L"Partition Free Space @480 0",
      L"Unallocated Space Bitmap @432 0", L"After Data @432 48", L"Trailer Track @480 288"},
     {L"New UDF Structures @0 768 fixed 0 include 1"},
     768},
    {"DVD-RAM, 2.01: the trailer at the medium's end",
     {kMediumDvdRam, kModeNone, udf::kUdf201, kPartitionPhysical, 0, 2000},
     false,
     false,
     {L"Volume Structure @0 288", L"Sparing Section @288 0", L"Before Meta Data @288 0",
      L"Meta Data @288 8", L"Data @296 96", L"Partition Free Space @400 0",
      L"Unallocated Space Bitmap @392 0", L"After Data @392 8", L"Trailer Track @1712 288"},
     {L"New UDF Structures @0 400 fixed 0 include 1", L"Trailer Track @1712 288 fixed 1 include 1"},
     688},
    {"DVD-RAM, 2.01: earlier data keep the trailer in the session",
     {kMediumDvdRam, kModeNone, udf::kUdf201, kPartitionPhysical, 0, 2000},
     false,
     true,
     {L"Volume Structure @0 288", L"Sparing Section @288 0", L"Before Meta Data @288 0",
      L"Meta Data @288 8", L"Data @296 96", L"Partition Free Space @400 0",
      L"Unallocated Space Bitmap @392 0", L"After Data @392 8", L"Trailer Track @400 288"},
     {L"New UDF Structures @0 688 fixed 0 include 1"},
     688},
    {"DVD-RAM, DVD+VR: the trailer at the end over earlier data",
     {kMediumDvdRam, kModeDVDPlusVR, udf::kUdf201, kPartitionPhysical, 0, 2000},
     false,
     true,
     {L"Volume Structure @0 288", L"Sparing Section @288 0", L"Before Meta Data @288 0",
      L"Meta Data @288 8", L"Data @296 96", L"Partition Free Space @400 0",
      L"Unallocated Space Bitmap @392 0", L"After Data @392 8", L"Trailer Track @1712 288"},
     {L"New UDF Structures @0 400 fixed 0 include 1", L"Trailer Track @1712 288 fixed 1 include 1"},
     688},
    {"BD-RE, BD video, 2.60: the partition spans the medium",
     {kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 0, 20000},
     false,
     false,
     {L"Volume Structure @0 288", L"Sparing Section @288 0", L"Before Meta Data @288 32",
      L"Meta Data @320 32", L"Data @352 96", L"Partition Free Space @448 19200",
      L"Unallocated Space Bitmap @19648 2", L"After Data @19650 30", L"Trailer Track @19680 320"},
     {L"New UDF Structures @0 448 fixed 0 include 1",
      L"AfterData Track @19648 32 fixed 1 include 1",
      L"Trailer Track @19680 320 fixed 1 include 1"},
     800},
    {"BD-RE, BD video, 2.60: session start 3200",
     {kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 3200, 20000},
     false,
     false,
     {L"Volume Structure @3200 288", L"Sparing Section @3488 0", L"Before Meta Data @3488 32",
      L"Meta Data @3520 32", L"Data @3552 96", L"Partition Free Space @3648 15999",
      L"Unallocated Space Bitmap @19647 1", L"After Data @19648 32", L"Trailer Track @19680 320"},
     {L"New UDF Structures @3200 448 fixed 0 include 1",
      L"AfterData Track @19647 33 fixed 1 include 1",
      L"Trailer Track @19680 320 fixed 1 include 1"},
     801},
    {"BD-RE, BD video, 2.01: no metadata partition",
     {kMediumBdRe, kModeBD_VIDEO, udf::kUdf201, kPartitionPhysical, 0, 20000},
     false,
     false,
     {L"Volume Structure @0 288", L"Sparing Section @288 0", L"Before Meta Data @288 0",
      L"Meta Data @288 8", L"Data @296 96", L"Partition Free Space @392 19256",
      L"Unallocated Space Bitmap @19648 2", L"After Data @19650 30", L"Trailer Track @19680 320"},
     {L"New UDF Structures @0 392 fixed 0 include 1",
      L"AfterData Track @19648 32 fixed 1 include 1",
      L"Trailer Track @19680 320 fixed 1 include 1"},
     744},
    {"BD-RE, BD video, 2.01: earlier data keep the trailer in front of the track after the data",
     {kMediumBdRe, kModeBD_VIDEO, udf::kUdf201, kPartitionPhysical, 0, 20000},
     false,
     true,
     {L"Volume Structure @0 288", L"Sparing Section @288 0", L"Before Meta Data @288 0",
      L"Meta Data @288 8", L"Data @296 96", L"Partition Free Space @704 19255",
      L"Unallocated Space Bitmap @19959 1", L"After Data @19960 8", L"Trailer Track @392 312"},
     {L"New UDF Structures @0 704 fixed 0 include 1",
      L"AfterData Track @19959 9 fixed 1 include 1"},
     713},
    {"DVD-RW, 1.50, virtual: the trailer from byte 133,136,384 on",
     {kMediumDvdRw, kModeNone, udf::kUdf150, kPartitionVirtual, 0, -1},
     false,
     false,
     {L"Volume Structure @0 288", L"Sparing Section @288 0", L"Before Meta Data @288 0",
      L"Meta Data @288 8", L"Data @296 96", L"Partition Free Space @400 64608",
      L"Unallocated Space Bitmap @392 0", L"After Data @392 8", L"Trailer Track @65008 288"},
     {L"New UDF Structures @0 65296 fixed 0 include 1"},
     65296},
    {"DVD-R, 2.01: continued disc with a fixed start",
     {kMediumDvdR, kModeNone, udf::kUdf201, kPartitionPhysical, 1024, -1},
     true,
     false,
     {L"Volume Structure @1024 288", L"Sparing Section @1312 0", L"Before Meta Data @1312 0",
      L"Meta Data @1312 8", L"Data @1320 96", L"Partition Free Space @1424 0",
      L"Unallocated Space Bitmap @1416 0", L"After Data @1416 8", L"Trailer Track @1424 288"},
     {L"New UDF Structures @1024 688 fixed 0 include 1",
      L"Volume Recognition Sequence @16 3 fixed 1 include 0",
      L"Anchor Volume Descriptor Pointer @256 1 fixed 1 include 0",
      L"Virtual Multisession Info Sector @15 1 fixed 1 include 0"},
     688},
};

// Regions show the inner layout and groups what is written in one piece. On BD-RE the free space
// from 448 to 19648 belongs to no group, so the structures split into three groups there. In the
// virtual DVD-RW row the gap stays inside the single group: 133,136,384 / 2048 = 65008 is the
// trailer's first block, and 65008 + 288 = 65296 blocks are counted.
TEST(Compose, PlacesRegionsAndGroupsForEachSetting) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.name);
    CreatedRegions image(c.settings);
    image.parameters.earlierDataBeyondSessionStart = c.earlierDataBeyondSessionStart;
    // Has to come before composing, which turns the added sectors into groups.
    if (c.continuedDisc) image.AddMultisessionSectors();
    ComposeImage(image);
    EXPECT_EQ(RegionPlaces(image), c.regions);
    EXPECT_EQ(GroupPlaces(image), c.groups);
    EXPECT_EQ(udf::CountStructureGroupBlocks(image.groups, image.tree, kBlock), c.totalBlocks);
    // The file system begins at the session start and not at block 0, also on a continued disc.
    EXPECT_EQ(udf::GetStructureBlock(*image.fileSystem, image.tree, kBlock),
              c.settings.sessionStart);
  }
}

// Pairs of capacities one block apart: the smallest that holds the image and the one just below
// it.
struct FitCase {
  const char* name;
  RegionSettings settings;
  // What ComposeCode returns: 0 for a composed image, -4 for lack of capacity.
  int32_t code;
};

// The totals fit exactly where the code is 0: the last group ends at the medium's last block.
const FitCase kFitCases[] = {
    {"DVD-R, the session fills the medium",
     {kMediumDvdR, kModeNone, udf::kUdf201, kPartitionPhysical, 0, 688},
     0},
    {"DVD-R, one block short",
     {kMediumDvdR, kModeNone, udf::kUdf201, kPartitionPhysical, 0, 687},
     -4},
    {"DVD-RAM, the trailer meets the session",
     {kMediumDvdRam, kModeNone, udf::kUdf201, kPartitionPhysical, 0, 688},
     0},
    {"DVD-RAM, one block short: the trailer would cover the session",
     {kMediumDvdRam, kModeNone, udf::kUdf201, kPartitionPhysical, 0, 687},
     -4},
    {"DVD-RAM, a medium smaller than the trailer",
     {kMediumDvdRam, kModeNone, udf::kUdf201, kPartitionPhysical, 0, 100},
     -4},
    {"BD-RE, no free space left",
     {kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 0, 800},
     0},
    {"BD-RE, one block short: the fill would be negative",
     {kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 0, 799},
     -4},
    {"BD-RE, session start 3200, no free space left",
     {kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 3200, 4000},
     0},
    {"BD-RE, session start 3200, one block short",
     {kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 3200, 3999},
     -4},
};

// A DVD-R session needs 688 blocks, so 687 must fail. With the trailer at the medium's end the
// same limit means that it may touch the session but not cover it. On BD-RE the free space shrinks
// to 0 at 800 blocks, and from session start 3200 the limit moves to 4000.
TEST(Compose, AnImageThatDoesNotFitTheMediumFailsForLackOfCapacity) {
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.name);
    // The list is shared by all rows; an entry left by an earlier row could otherwise be taken for
    // this one's.
    ERRMyList()->RemoveAll();
    CreatedRegions image(c.settings);
    ASSERT_EQ(ComposeCode(image), c.code);
    CErrorClone last;
    // Positions in the list count from 1, so the count itself addresses the newest entry. GetAt
    // answers 1 when it has copied one.
    ASSERT_EQ(ERRMyList()->GetAt(last, ERRMyList()->GetCount()), 1);
    if (c.code == 0) {
      // Proves that the capacity is used to its last block, and so that the failing row is really
      // one block short.
      EXPECT_EQ(WrittenEnd(image), c.settings.totalCapacity);
      // The newest entry after success is the report on transfer items, so nothing was logged
      // behind it.
      EXPECT_EQ(last.GetLine(), 970);
    } else {
      // The failure is told twice, by the exception's code and by a list entry, and both must
      // carry -4.
      EXPECT_EQ(last.GetError(), -4);
      EXPECT_STREQ(last.GetErrorFile(), L"compose");
      EXPECT_STREQ(last.GetSource(), L"TESKER");
    }
  }
}

// Settings that need the medium's end without knowing it. Both -1 and 0 count as a capacity that
// was not given.
struct CapacityMissingCase {
  const char* name;
  RegionSettings settings;
  // Even when the trailer stays in the session, the partition of a BD video still has to span the
  // medium, so the capacity is needed all the same.
  bool earlierDataBeyondSessionStart;
  const char* text;
};

// A missing capacity is told by a std::runtime_error with a fixed text, unlike a capacity that is
// too small, which gives a udf_exception with code -4.
TEST(Compose, APlaceAtTheMediumsEndNeedsTheTotalCapacity) {
  const CapacityMissingCase cases[] = {
      {"track layout",
       {kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 0, -1},
       false,
       "Tesker2: snTotalCapacity not given when trying to span the partition"},
      {"track layout, trailer in the session",
       {kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 0, 0},
       true,
       "Tesker2: snTotalCapacity not given when trying to span the partition"},
      {"trailer at the end",
       {kMediumDvdRam, kModeNone, udf::kUdf201, kPartitionPhysical, 0, -1},
       false,
       "Tesker2: snTotalCapacity not given when trying to put the trailer at the end of the "
       "medium"},
  };
  for (const CapacityMissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    CreatedRegions image(c.settings);
    image.parameters.earlierDataBeyondSessionStart = c.earlierDataBeyondSessionStart;
    try {
      ComposeImage(image);
      // Reached only if nothing was thrown.
      ADD_FAILURE() << "composed";
    } catch (const udf_exception&) {
      // Handlers are tried in order, so the wrong type is caught here before the general handler
      // below could accept it.
      ADD_FAILURE() << "udf_exception";
    } catch (const std::runtime_error& failure) {
      EXPECT_STREQ(failure.what(), c.text);
    }
  }
}

class FixedStartItem : public TestFileItem {
 public:
  int GetDataState(uint32_t* start) override {
    *start = 1000;
    return kNewDataAtRequiredStart;
  }
};

TEST(Compose, AMissingRegionIsRefusedAsAnInternalError) {
  const RegionSettings dvd = {kMediumDvdR, kModeNone, udf::kUdf201, kPartitionPhysical, 0, -1};
  ERRMyList()->RemoveAll();
  CreatedRegions image(dvd);
  // Taken away after the fixture has built all regions, so this one pointer is the only thing
  // wrong.
  image.result.afterData = nullptr;
  EXPECT_EQ(ComposeCode(image), -2);
  CErrorClone last;
  ASSERT_EQ(ERRMyList()->GetAt(last, ERRMyList()->GetCount()), 1);
  // As with lack of capacity, the code of the exception also appears in the error list.
  EXPECT_EQ(last.GetError(), -2);
  EXPECT_STREQ(last.GetErrorFile(), L"compose");
}

// The technology's structures lie in the data track behind the file data, and the trailer, the
// partition's span and the after-data track make room for them.
TEST(Compose, TheTechnologyStructuresFollowTheFileDataAndNothingOverlaps) {
  // The two settings place what follows the data differently: a trailer directly behind the
  // session, and a partition stretched to a trailer at the medium's end.
  for (const RegionSettings& settings :
       {RegionSettings{kMediumDvdR, kModeNone, udf::kUdf201, kPartitionPhysical, 0, -1},
        RegionSettings{kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 0, 20000}}) {
    SCOPED_TRACE(settings.discType);
    CreatedRegions image(settings);
    udf::CKVLState technology(nullptr, kBlock, 16 * kBlock);
    technology.GetOptions().privateKey = nullptr;
    ASSERT_EQ(ComposeCode(image, nullptr, &technology), 0);
    const udf::IFSStructureUDF* anchor = nullptr;
    for (const udf::IFSStructureUDF* region : image.regions) {
      // The structures are found by their region name, so this text has to match the one used when
      // composing.
      if (region->GetName() == L"Kelvane structures") anchor = region;
    }
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_NE(anchor, nullptr);
    const int64_t anchorStart = udf::GetStructureBlock(*anchor, image.tree, kBlock);
    const int64_t anchorEnd = anchorStart + udf::GetStructureBlockCount(*anchor, image.tree, kBlock);
    // An empty region would meet the limits below without proving that any room was made.
    EXPECT_GT(udf::GetStructureBlockCount(*anchor, image.tree, kBlock), 0);
    EXPECT_GE(anchorStart, udf::GetStructureBlock(*image.result.data, image.tree, kBlock) +
                               udf::GetStructureBlockCount(*image.result.data, image.tree, kBlock));
    // Ends are exclusive, so equality means that the regions touch without sharing a block.
    EXPECT_LE(anchorEnd, udf::GetStructureBlock(*image.result.afterData, image.tree, kBlock));
    EXPECT_LE(anchorEnd, udf::GetStructureBlock(*image.result.trailer, image.tree, kBlock));
  }
}

// The fixture's "New UDF Structures" hold 688 blocks on a DVD-R DL (ECC blocks of 16); the drive
// puts the layer break after block 399, the second layer at 400.
TEST(Compose, ALayerJumpMediumSplitsTheStructuresAtTheLayerBreak) {
  CreatedRegions image({kMediumDvdRDl, kModeNone, udf::kUdf201, kPartitionPhysical, 0, -1});
  // Switches the layer jump on; the recorder is then asked where the first layer ends.
  image.parameters.ljr = true;
  TestRecorder recorder;
  recorder.propertyAnswers[313] = 0;
  // The last block of the first layer and the first block of the second.
  recorder.propertyPairs[313] = {399, 400};
  ASSERT_EQ(ComposeCode(image, &recorder), 0);
  ASSERT_EQ(image.groups.size(), 1u);
  const std::vector<udf::IFSStructureUDF*>& structures = image.groups[0].structures;
  // Both parts stay in one group: 400 blocks up to the break and the remaining 688 - 400 = 288
  // from the second layer's start.
  ASSERT_EQ(structures.size(), 2u);
  EXPECT_EQ(Place(*structures[0], image.tree), L"New UDF Structures @0 400");
  EXPECT_EQ(Place(*structures[1], image.tree), L"New UDF Structures (2nd Layer) @400 288");
  // Asked first for the structures rounded to an odd number of ECC blocks, as a first session on
  // a medium whose capacity is no multiple of two ECC blocks (here: not known) wants it.
  ASSERT_FALSE(recorder.propertyQueries.empty());
  // 688 blocks are 43 ECC blocks of 16, already an odd number, so the size is asked for without
  // being rounded up.
  EXPECT_EQ(recorder.propertyQueries.front(), (std::pair<uint32_t, int32_t>{313, 688}));
}

// Any answer but a layer break inside the medium after the session start leaves the structures
// whole: never a second layer at block 0.
TEST(Compose, NoValidLayerBreakMakesNoSecondLayer) {
  // The first three rows have an answer other than 0, so their pair must be ignored even where it
  // looks usable. The others answer 0 but give a pair that cannot split the session: a second
  // layer at or before the first one's end, a first layer ending before block 0, or a break at
  // 5000, far behind the 688 blocks.
  struct Case {
    const char* name;
    int answer;
    std::pair<int32_t, int32_t> pair;
  } cases[] = {
      {"not supported", -1086, {399, 400}},
      {"not supported, pair untouched", -1086, {704, 0}},
      {"failed", -5, {399, 400}},
      {"second layer at 0", 0, {399, 0}},
      {"second layer before the first's end", 0, {399, 399}},
      {"first layer ending before the session", 0, {-1, 400}},
      {"first layer beyond all structures", 0, {5000, 5001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreatedRegions image({kMediumDvdRDl, kModeNone, udf::kUdf201, kPartitionPhysical, 0, -1});
    image.parameters.ljr = true;
    TestRecorder recorder;
    recorder.propertyAnswers[313] = c.answer;
    recorder.propertyPairs[313] = c.pair;
    // A useless answer is no failure; the image is composed as if no layer break were known.
    ASSERT_EQ(ComposeCode(image, &recorder), 0);
    ASSERT_EQ(image.groups.size(), 1u);
    EXPECT_EQ(image.groups[0].structures.size(), 1u);
    // The one structure has to keep its full length, so nothing was cut off before the answer was
    // rejected.
    EXPECT_EQ(Place(*image.groups[0].structures[0], image.tree), L"New UDF Structures @0 688");
  }
}

// With ljr set but no recorder there is nobody to ask for a layer break, and composing goes on
// without one.
TEST(Compose, FreeFilesAndALayerJumpWithoutRecorderNeedNoRefusal) {
  CreatedRegions image({kMediumDvdR, kModeNone, udf::kUdf201, kPartitionPhysical, 0, -1});
  TestFileItem freeItem;
  // A file entry whose second member is null, so composing has to cope with an item that has no
  // extent.
  image.result.fileExtents.push_back({&freeItem, nullptr});
  image.parameters.ljr = true;
  EXPECT_EQ(ComposeCode(image), 0);
  EXPECT_EQ(image.groups.size(), 1u);
}

// Reads the lines with the detail flag set to 1, which also shows hidden text. Line numbers start
// at 0 here, while list positions start at 1.
std::vector<std::wstring> DetailLines(const CErrorClone& entry) {
  std::vector<std::wstring> lines;
  for (uint32_t line = 0; line < entry.GetDescriptionLineCount(); ++line) {
    // Zeroed anew for each line, so an empty line cannot show the text of the one before.
    wchar_t buffer[512] = {};
    entry.GetDescriptionLine(line, 1, buffer, 512);
    lines.push_back(buffer);
  }
  return lines;
}

// The number reported is that of the groups: the same two settings give one and three groups in
// the layout table.
TEST(Compose, ReportsTheNumberOfTransferItems) {
  struct Case {
    RegionSettings settings;
    const wchar_t* line;
  } cases[] = {
      {{kMediumDvdR, kModeNone, udf::kUdf201, kPartitionPhysical, 0, -1},
       L"Tesker2: 1 transfer items prepared."},
      {{kMediumBdRe, kModeBD_VIDEO, udf::kUdf260, kPartitionPhysical, 0, 20000},
       L"Tesker2: 3 transfer items prepared."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Needed for the count of exactly one entry below, which also shows that a plain success logs
    // nothing else.
    ERRMyList()->RemoveAll();
    CreatedRegions image(c.settings);
    ComposeImage(image);
    ASSERT_EQ(ERRMyList()->GetCount(), 1u);
    CErrorClone report;
    ERRMyList()->GetAt(report, 1);
    EXPECT_STREQ(report.GetErrorFile(), L"compose");
    EXPECT_EQ(report.GetLine(), 970);
    EXPECT_EQ(report.GetError(), 0);
    EXPECT_FALSE(report.Fatal());
    EXPECT_EQ(report.GetErrorIcon(), MapIconResourceToErrorIcon(32513));
    // The text ends with a line feed, so its last line is empty; hidden, it shows only in detail.
    EXPECT_EQ(DetailLines(report), (std::vector<std::wstring>{c.line, L""}));
    // The same entry read with the detail flag at 0, where the text must not appear.
    wchar_t brief[64] = {};
    report.GetDescriptionLine(0, 0, brief, 64);
    EXPECT_STREQ(brief, L"");
  }
}

}  // namespace
