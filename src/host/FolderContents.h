#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/CHostFileItem.h"
#include "host/CHostFolderItem.h"
#include "host/PathArena.h"

// What the walk of the source folder found: the item tree, its files in data-list order, and
// what it had to leave out (warnings) or could not read (errors, which fail the run).
struct FolderContents {
  // The items' relative paths; before the tree, so that it outlives the items pointing into it.
  PathArena paths;
  std::unique_ptr<CHostFolderItem> root;
  CHostFileItem* firstFile = nullptr;
  uint64_t fileCount = 0;
  uint64_t folderCount = 0;
  uint64_t dataBytes = 0;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
};
