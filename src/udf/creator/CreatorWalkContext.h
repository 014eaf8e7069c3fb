#pragma once
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class CFileItem;

namespace udf {

class CFSStructureFE;
class IFSStructureUDF;

// The entry of each item with new data. Looked up by item only, one per file; where the order
// shows, it is taken by item address.
using NewEntryMap = std::unordered_map<CFileItem*, CFSStructureFE*>;

// What the compilation walk counts and collects for the steps of the creator that follow it.
struct CreatorWalkContext {
  // Ids 0 to 15 belong to the root and its streams.
  uint64_t nextUniqueId = 16;
  uint64_t directoryCount = 0;
  uint64_t fileCount = 0;
  // Items whose data lies in an earlier session but that got a new entry.
  std::map<CFileItem*, CFSStructureFE*> importedEntries;
  // Items with new data.
  NewEntryMap newEntries;
  CFSStructureFE* nonAllocatableSpaceEntry = nullptr;
  // The structures that get virtual addresses, in the order they get them.
  std::vector<IFSStructureUDF*> virtualAddressList;
};

}  // namespace udf
