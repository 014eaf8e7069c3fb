#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "udf/model/CFSStructureCompositeP.h"
#include "udf/model/FileIdentifierEntry.h"
#include "udf/descriptors/RevisionFields.h"

class CFileSystemNameBuffer;

namespace udf {

// The data of a directory: the identifier of its parent, then one identifier for each entry
// added, in the order they are added. The identifiers are its children in the tree.
class CFSStructureDirectory : public CFSStructureCompositeP {
 public:
  // The parent identifier, for parentEntry, is the first child. revisionFields is not owned.
  CFSStructureDirectory(IStructureTree* tree, IPartition* partition,
                        const RevisionFields* revisionFields, uint32_t osClass, std::wstring name,
                        FileIdentifierEntry parentEntry, ISerialisationProgress* progress);

  // An identifier behind the others with the characteristics the entry answers; nothing for a
  // null entry. The name is copied.
  void AddEntry(FileIdentifierEntry entry, const CFileSystemNameBuffer* name);

 private:
  const RevisionFields* m_revisionFields;
  uint32_t m_osClass;
};

}  // namespace udf
