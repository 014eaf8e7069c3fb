#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class CFileItem;
class CFileSystemItem;

// One entry of a directory while its directory is listed: a file or a subdirectory, with the
// identifier it is recorded under (without the version suffix; 16-bit big-endian units in the
// Joliet tree).
struct DirNodeEntry {
  CFileSystemItem* item = nullptr;
  // Null for a subdirectory.
  CFileItem* file = nullptr;
  std::vector<uint8_t> name;
};

// A directory of one tree and where the layout put it. A node owns its subtree. Its records are
// not kept: they are built from the entries when the layout sizes the directory and again when
// its sectors are written, so a tree costs little more than its names until then.
struct CDirNode {
  CFileSystemItem* item = nullptr;
  CDirNode* parent = nullptr;
  // The name the parent records it under, for the path tables.
  std::vector<uint8_t> name;
  // The entries in recorded order: each file's item, or null where the next of the children
  // comes.
  std::vector<CFileItem*> entries;
  // The entries' identifiers in the same order, each after a byte holding its length; without
  // the version suffix, 16-bit big-endian units in the Joliet tree.
  std::vector<uint8_t> names;
  // The subdirectories in recorded order: the entries whose item is a child's item.
  std::vector<std::unique_ptr<CDirNode>> children;
  // Sectors relative to the tree's group: the records, then the continuation blocks.
  uint32_t relativeSector = 0;
  uint32_t sectorCount = 0;
  uint32_t continuationSector = 0;
  uint32_t continuationBlocks = 0;
  // The path table's directory number.
  uint32_t number = 0;
  uint32_t linkCount = 2;
};
