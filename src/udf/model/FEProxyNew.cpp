/*
 * Forwards an identifier's questions to an entry of this layout, holding nothing but the pointer
 * to it. Answers therefore follow the entry's current state, and AddLink changes the entry itself.
 */
#include "udf/model/FEProxyNew.h"

#include "udf/model/CFSStructureFE.h"
#include "udf/model/StructureBlocks.h"

namespace udf {

FEProxyNew::FEProxyNew(CFSStructureFE* entry) : m_entry(entry) {}

void FEProxyNew::GetLocation(BlockAddress& address, const IPositionManager& pm,
                             int64_t blockSize) const {
  GetStructureBlockAddress(address, *m_entry, pm, blockSize);
}

uint32_t FEProxyNew::GetFlags() const {
  // Each flag is a separate bit added at most once, so a hidden directory gives 2 + 1 = 3.
  uint32_t flags = 0;
  if (m_entry->IsDirectory()) flags += kDirectory;
  if (m_entry->GetEntryFlag()) flags += kHidden;
  if (m_entry->IsStream()) flags += kMetadata;
  return flags;
}

uint64_t FEProxyNew::GetUniqueId() const { return m_entry->GetWrittenUniqueId(); }

void FEProxyNew::AddLink() { m_entry->AddLink(); }

CFSStructureFE* FEProxyNew::GetFileEntry() const { return m_entry; }

}  // namespace udf
