#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

#include "support/SizedStructure.h"
#include "support/NullSerialisationProgress.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CStructureTree.h"

// A region placed at a block, holding what the creator bounds a partition with: a structure in
// front, a start padding of no bytes, the partition's members, an end padding of no bytes, and
// something behind the partition.
struct PartitionBounds {
  PartitionBounds(int64_t blockSize, int64_t regionBlock, int64_t frontBlocks,
                  int64_t memberBlocks)
      : blockSize(blockSize), tree(blockSize) {
    region = new udf::CFSStructureComposite(&tree, L"Region", &progress);
    tree.reparent(nullptr, region, regionBlock * blockSize);
    front = Add(frontBlocks, L"Front");
    start = Add(0, L"Start");
    members = Add(memberBlocks, L"Members");
    end = Add(0, L"End");
    behind = Add(3, L"Behind");
  }

  SizedStructure* Add(int64_t blocks, const wchar_t* name) {
    auto* structure = new SizedStructure(blocks * blockSize, name);
    tree.add(region, structure, 0);
    return structure;
  }
  void Resize(SizedStructure* structure, int64_t blocks) {
    structure->SetSize(blocks * blockSize);
    tree.InvalidateAt(structure);
  }

  int64_t blockSize;
  NullSerialisationProgress progress;
  udf::CStructureTree tree;
  udf::CFSStructureComposite* region;
  SizedStructure *front, *start, *members, *end, *behind;
};

// The text of the std::invalid_argument that the conversion throws.
template <class Conversion>
std::string InvalidArgumentOf(Conversion conversion) {
  try {
    conversion();
  } catch (const std::invalid_argument& failure) {
    return failure.what();
  } catch (...) {
    return "another exception";
  }
  return "no exception";
}
