#pragma once
#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "udf/creator/NewEntryList.h"

class CFileItem;

namespace udf {

class CFSStructureFE;
class IFSStructureUDF;

// What the compilation walk counts and collects for the steps of the creator that follow it.
struct CreatorWalkContext {
  // Ids 0 to 15 belong to the root and its streams.
  uint64_t nextUniqueId = 16;
  uint64_t directoryCount = 0;
  uint64_t fileCount = 0;
  // Items whose data lies in an earlier session but that got a new entry.
  std::map<CFileItem*, CFSStructureFE*> importedEntries;
  // Items with new data; ordered by item once the walk is done.
  NewEntryList newEntries;
  // The items of newEntries, while the walk runs.
  std::unordered_set<CFileItem*> newItemsMet;
  // The walk met the multisession information file.
  bool informationFileAdded = false;
  CFSStructureFE* nonAllocatableSpaceEntry = nullptr;
  // The structures that get virtual addresses, in the order they get them.
  std::vector<IFSStructureUDF*> virtualAddressList;
};

}  // namespace udf
