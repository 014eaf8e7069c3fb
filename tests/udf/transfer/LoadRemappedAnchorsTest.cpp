#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "support/SizedStructure.h"
#include "support/TestRecorder.h"
#include "udf/model/CFSStructureLJRRemapECC.h"
#include "udf/model/CStructureTree.h"
#include "udf/transfer/LoadRemappedAnchors.h"

namespace {

constexpr int64_t kBlock = 2048;
constexpr int64_t kCapacity = 4000000;

struct Remaps {
  Remaps() : tree(kBlock) {
    for (int64_t block : {6000, 6016, 6032}) {
      auto* remap = new udf::CFSStructureLJRRemapECC(new SizedStructure(kBlock, L"Anchor"), 16,
                                                    kBlock, false);
      tree.add(nullptr, remap, block * kBlock);
      list.push_back(remap);
    }
  }
  udf::CStructureTree tree;
  std::vector<udf::IFSStructureUDF*> list;
};

TEST(LoadRemappedAnchors, MapsTheAnchorSectorsAndLoadsEachEccBlockAtItsSector) {
  Remaps remaps;
  TestRecorder recorder;
  const udf::AnchorSectorMap map =
      udf::LoadRemappedAnchors(remaps.list, 5000, kCapacity, remaps.tree, kBlock, 16, &recorder);
  EXPECT_EQ(map, (udf::AnchorSectorMap{{16, 5016},
                                       {256, 6000},
                                       {kCapacity - 257, 6016},
                                       {kCapacity - 1, 6032}}));
  const std::vector<std::pair<uint32_t, uint32_t>> reads = {
      {256, 16}, {kCapacity - 257 - (kCapacity - 257) % 16, 16}, {kCapacity - 16, 16}};
  EXPECT_EQ(recorder.reads, reads);
  EXPECT_EQ(static_cast<udf::CFSStructureLJRRemapECC*>(remaps.list[2])->GetTarget(), kCapacity - 1);
}

TEST(LoadRemappedAnchors, AnEccBlockTheDriveCannotReadFailsTheLayout) {
  Remaps remaps;
  TestRecorder recorder;
  recorder.readAnswer = -5;
  EXPECT_THROW(
      udf::LoadRemappedAnchors(remaps.list, 5000, kCapacity, remaps.tree, kBlock, 16, &recorder),
      std::invalid_argument);
  EXPECT_THROW(
      udf::LoadRemappedAnchors(remaps.list, 5000, kCapacity, remaps.tree, kBlock, 16, nullptr),
      std::invalid_argument);
}

}  // namespace
