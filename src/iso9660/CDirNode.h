#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "iso9660/CRockRidgeContinuation.h"
#include "iso9660/GenRockRidgeInfo.h"

class CFileItem;
class CFileSystemItem;
struct CDirNode;

// One entry of a directory: a file or a subdirectory, with the identifier it is recorded under.
struct DirNodeEntry {
  CFileSystemItem* item = nullptr;
  // Null for a subdirectory.
  CFileItem* file = nullptr;
  std::unique_ptr<CDirNode> child;
  std::unique_ptr<GenRockRidgeInfo> rockRidge;
  // Without the version suffix; 16-bit big-endian units in the Joliet tree.
  std::vector<uint8_t> name;
};

// A directory of one tree and where the layout put it. A node owns its subtree.
struct CDirNode {
  CFileSystemItem* item = nullptr;
  CDirNode* parent = nullptr;
  // The name the parent records it under, for the path tables.
  std::vector<uint8_t> name;
  std::vector<DirNodeEntry> entries;
  std::unique_ptr<GenRockRidgeInfo> rockRidge;
  CRockRidgeContinuation continuation;
  // Sectors relative to the tree's group: the records, then the continuation blocks.
  uint32_t relativeSector = 0;
  uint32_t sectorCount = 0;
  uint32_t continuationSector = 0;
  // The path table's directory number.
  uint32_t number = 0;
  uint32_t linkCount = 2;
};
