#pragma once
#include <cstdint>

class CFileItem;
class CFileSystemItem;
class CProgress;
class GeneratorParameters;

namespace udf {

class CFSStructureCompositeP;
class CFSStructureDirectory;
class CFSStructureFE;
class CFSStructurePartitionMember;
class CFSStructureVMSInfo;
class IPartition;
class ISerialisationProgress;
class IStructureTree;
class CKVLState;
struct CreatorLayoutRules;
struct CreatorWalkContext;

// What every step of the compilation walk works with; nothing is owned. Entries of the tree
// live in the entry partition, directories in the file partition, file data in the physical one.
struct CompilationWalkScope {
  IStructureTree* tree = nullptr;
  IPartition* filePartition = nullptr;
  IPartition* entryPartition = nullptr;
  IPartition* physicalPartition = nullptr;
  // "Meta Data": entries and directories are appended to it.
  CFSStructureCompositeP* metadata = nullptr;
  GeneratorParameters* parameters = nullptr;
  const CreatorLayoutRules* rules = nullptr;
  ISerialisationProgress* serialisationProgress = nullptr;
  // The host's progress, polled for an abort; may be null.
  CProgress* progress = nullptr;
  CreatorWalkContext* context = nullptr;
  // Takes the entry of the parameters' "MS Info File".
  CFSStructureVMSInfo* multisessionInfo = nullptr;
  // Names the entries of files in an access mode; null without the technology.
  CKVLState* technology = nullptr;
};

// Directories nest at most this deep below the root: a deeper (or cyclic) tree from the host is
// refused before it can exhaust the stack.
inline constexpr int kMaximumDirectoryDepth = 1024;

// The system stream directory (revision 2.00 on, with a stream entry), then the root directory
// and everything below it, into "Meta Data". False when the walk fails or the host aborts.
bool BuildDirectoryTree(const CompilationWalkScope& scope, CFileSystemItem* root,
                        CFSStructurePartitionMember* fileSet, CFSStructureFE* rootEntry,
                        CFSStructureFE* streamEntry);

// The directory of node, whose entry is directoryEntry, with the entries of its children and
// their directories below; null when node is a file, the walk fails or the host aborts.
CFSStructureDirectory* AddDirectory(const CompilationWalkScope& scope, CFSStructureFE* directoryEntry,
                                    CFSStructureFE* parentEntry, CFileSystemItem* node, int depth);

// A new entry for the item's data, in the entry partition, with the next unique id.
CFSStructureFE* CreateFileEntryForItem(const CompilationWalkScope& scope, CFileItem* item);

}  // namespace udf
