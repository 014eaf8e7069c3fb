#include <gtest/gtest.h>

#include <vector>

#include "support/SizedStructure.h"
#include "udf/model/CStructureTree.h"
#include "udf/creator/StructureGroup.h"

namespace {

constexpr int64_t kBlock = 2048;

TEST(StructureGroup, CountsTheWholeBlocksOfIncludedGroupsOnly) {
  udf::CStructureTree tree(kBlock);
  auto* threeBlocks = new SizedStructure(3 * kBlock);
  auto* twoBlocksAndABit = new SizedStructure(2 * kBlock + 100);
  auto* excluded = new SizedStructure(7 * kBlock);
  auto* empty = new SizedStructure(0);
  for (SizedStructure* structure : {threeBlocks, twoBlocksAndABit, excluded, empty}) {
    tree.add(nullptr, structure, 0);
  }

  udf::StructureGroup twoStructures(threeBlocks, 0, 1);
  twoStructures.structures.push_back(twoBlocksAndABit);
  const udf::StructureGroup copy = twoStructures;
  EXPECT_EQ(copy.structures, twoStructures.structures);

  struct Case {
    const char* name;
    std::vector<udf::StructureGroup> groups;
    int64_t blocks;
  } cases[] = {
      {"no groups", {}, 0},
      {"a partial last block is not counted", {copy}, 5},
      {"groups outside the total", {copy, {excluded, 1, 0}}, 5},
      {"every included group", {copy, {excluded, 1, 1}, {empty, 1, 1}}, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(udf::CountStructureGroupBlocks(c.groups, tree, kBlock), c.blocks) << c.name;
  }
}

}  // namespace
