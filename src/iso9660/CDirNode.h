#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class CFileItem;
class CFileSystemItem;

// One entry of a directory, listed while the directory is laid out or written: a file or a
// subdirectory, with the identifier it is recorded under (without the version suffix; 16-bit
// big-endian units in the Joliet tree).
struct DirNodeEntry {
  CFileSystemItem* item = nullptr;
  // Null for a subdirectory.
  CFileItem* file = nullptr;
  std::vector<uint8_t> name;
};

// A directory of one tree and where the layout put it. A node owns its subtree. Neither its
// entries nor their records are kept: the entries are listed again, and the records built from
// them, when the directory's sectors are written, so a tree costs nothing for each file.
struct CDirNode {
  CFileSystemItem* item = nullptr;
  CDirNode* parent = nullptr;
  // The name the parent records it under, for the path tables.
  std::vector<uint8_t> name;
  // The subdirectories in recorded order.
  std::vector<std::unique_ptr<CDirNode>> children;
  // Sectors relative to the tree's group: the records, then the continuation blocks.
  uint32_t relativeSector = 0;
  uint32_t sectorCount = 0;
  uint32_t continuationSector = 0;
  uint32_t continuationBlocks = 0;
  // The entries it was laid out with, the boot catalogue's included.
  uint32_t entryCount = 0;
  // The path table's directory number.
  uint32_t number = 0;
  uint32_t linkCount = 2;
};
