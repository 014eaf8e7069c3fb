/*
 * Lays out a directory's data as child structures: the constructor adds the parent identifier
 * first and each AddEntry call appends one more behind it, so the order of calls is the order in
 * which the identifiers are recorded.
 */
#include "udf/model/CFSStructureDirectory.h"

#include "udf/model/CFSStructureFID.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace udf {

namespace {
constexpr uint8_t kParentCharacteristics = CFSStructureFID::kDirectory | CFSStructureFID::kParent;
}

CFSStructureDirectory::CFSStructureDirectory(IStructureTree* tree,
                                             IPartition* partition,
                                             const RevisionFields* revisionFields,
                                             uint32_t osClass, std::wstring name,
                                             FileIdentifierEntry parentEntry,
                                             ISerialisationProgress* progress)
    : CFSStructureCompositeP(tree, std::move(name), partition, progress),
      m_revisionFields(revisionFields),
      m_osClass(osClass) {
  const CConstFileSystemNameBuffer noName("");
  // The parent characteristic makes CFSStructureFID record an identifier of length 0, so the name
  // handed over here does not reach the descriptor.
  Add(new CFSStructureFID(std::move(parentEntry), &noName, partition, m_revisionFields,
                          kParentCharacteristics, static_cast<uint8_t>(m_osClass)));
}

void CFSStructureDirectory::AddEntry(FileIdentifierEntry entry,
                                     const CFileSystemNameBuffer* name) {
  if (!entry) return;
  // Read before the next statement moves entry away; inside the argument list the order of the two
  // would be unspecified.
  const auto characteristics = static_cast<uint8_t>(entry.GetFlags());
  Add(new CFSStructureFID(std::move(entry), name, GetPartition(), m_revisionFields, characteristics,
                          static_cast<uint8_t>(m_osClass)));
}

}  // namespace udf
