#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "support/DvdIfoBytes.h"
#include "support/MemoryFile.h"
#include "support/NullSerialisationProgress.h"
#include "support/SizedStructure.h"
#include "support/TestFileItem.h"
#include "support/TestRecorder.h"
#include "udf/creator/DVDVideoAligner.h"
#include "udf/creator/DvdVideoLayerBreak.h"
#include "udf/creator/StructureGroup.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/CStructureTree.h"
#include "udf/partitions/PhysicalPartition.h"
#include "vexaerr/DiscMediaType.h"

namespace {

constexpr int64_t kBlock = 2048;

class IfoItem : public TestFileItem {
 public:
  IfoItem(std::wstring name, std::vector<uint8_t> content) : m_content(std::move(content)) {
    displayName = std::move(name);
    size = 2 * kBlock;
  }
  PFile* OpenData() override { return new MemoryFile(m_content); }

 private:
  std::vector<uint8_t> m_content;
};

// 100 blocks, the padding before VIDEO_TS.IFO, then 900 blocks of DVD-Video files: the image
// holds 1000 blocks before any shift. The title set lies at block 10 of the files, its title
// objects at 6 within it, so a cell at sector s of the title objects lies at 116 + s.
struct LayerBreakRun {
  LayerBreakRun(int64_t layerLimit, std::vector<uint32_t> cellSectors) : tree(kBlock), aligner(layerLimit) {
    auto* start = new SizedStructure(0, L"Start");
    tree.add(nullptr, start, 0);
    partition = boost::make_shared<udf::PhysicalPartition>(0, start, nullptr, &tree, kBlock);
    std::vector<dvdifo::Cell> cells;
    for (const uint32_t sector : cellSectors) cells.push_back({0, sector});
    IfoItem manager(L"VIDEO_TS.IFO", dvdifo::Manager(9, 1, 2, {{1, 10}}));
    IfoItem titleSet(L"VTS_01_0.IFO", dvdifo::TitleSet(2000, 1, 4, 6, {cells}));
    std::wstring log;
    aligner.Align(&manager, partition.get(), &tree, &progress, kBlock, &log);
    aligner.Align(&titleSet, partition.get(), &tree, &progress, kBlock, &log);
    fileSystem = new udf::CFSStructureComposite(&tree, L"UDF File System", &progress);
    fileSystem->Add(new SizedStructure(100 * kBlock, L"Before"));
    fileSystem->Add(aligner.FirstPadding());
    fileSystem->Add(new SizedStructure(900 * kBlock, L"Files"));
    groups.emplace_back(fileSystem, 0, 1);
  }

  int64_t Choose(int64_t capacity, TestRecorder* recorder = nullptr) {
    udf::ChooseDvdVideoLayerBreak(aligner, groups, &tree, kBlock, capacity, kMediumDvdPlusRDl, recorder);
    return tree.GetSize(aligner.FirstPadding()) / kBlock;
  }

  udf::CStructureTree tree;
  NullSerialisationProgress progress;
  boost::shared_ptr<udf::PhysicalPartition> partition;
  DVDVideoAligner aligner;
  udf::CFSStructureComposite* fileSystem = nullptr;
  std::vector<udf::StructureGroup> groups;
};

TEST(DvdVideoLayerBreak, WithoutCandidatesTheFilesBeginOnAnEccBlock) {
  LayerBreakRun run(0, {274});
  EXPECT_TRUE(run.aligner.LayerBreakCandidates().empty());
  EXPECT_EQ(run.Choose(4000), 12);
}

// The cell at 390 of the files lies at block 490; a break there needs 20 blocks more in front of
// it to lie in the middle, and 2 more to lie on an ECC block: 512, the recorder's break is 511.
TEST(DvdVideoLayerBreak, ASmallShiftPutsACellAtTheMiddleOnAnEccBlock) {
  LayerBreakRun run(2000, {374, 10});
  ASSERT_EQ(run.aligner.LayerBreakCandidates(), (std::vector<int64_t>{390, 26}));
  TestRecorder recorder;
  EXPECT_EQ(run.Choose(2000, &recorder), 22);
  EXPECT_EQ(recorder.optionsSet, (std::vector<std::pair<uint32_t, uint32_t>>{{280, 511}}));
}

// Only a cell near the start: the shift would be most of the image; the files only go to an ECC
// block counted from the layer limit.
TEST(DvdVideoLayerBreak, ALargeShiftFallsBackToTheEccBlock) {
  LayerBreakRun run(1001, {10});
  EXPECT_EQ(run.Choose(4000), (16 - (100 + 1001) % 16) % 16);
}

// A break that would leave the second layer larger than the first does not fit the medium.
TEST(DvdVideoLayerBreak, ACandidateBeyondTheMediumIsNotTaken) {
  LayerBreakRun run(2000, {374});
  TestRecorder recorder;
  EXPECT_EQ(run.Choose(1010, &recorder), (16 - (100 + 2000) % 16) % 16);
  EXPECT_TRUE(recorder.optionsSet.empty());
}

}  // namespace
