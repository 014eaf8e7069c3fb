/*
 * Keeps a running byte position and a stack of the positions at which the open structures began,
 * and puts each opened structure's name on the attached transfer item. Suppression mutes the
 * opening and closing of structures but not the byte count.
 */
#include "udf/transfer/CSerialisationProgress.h"

#include "udf/model/IFSStructureUDF.h"
#include "udfgen/CTransferWriteItem.h"

namespace udf {

CSerialisationProgress::CSerialisationProgress(IPositionManager* pm, int64_t blockSize)
    : m_pm(pm), m_blockSize(blockSize) {}

void CSerialisationProgress::BeginStructure(const IFSStructureUDF* structure) {
  if (IsSuppressed()) return;
  m_openStructures.push_back(m_bytesWritten);
  if (m_item && structure) m_item->SetName(structure->GetName().c_str());
}

void CSerialisationProgress::EndStructure(const IFSStructureUDF*) {
  // An end whose begin was suppressed can find the stack empty, and pop_back on an empty vector is
  // undefined.
  if (IsSuppressed() || m_openStructures.empty()) return;
  m_openStructures.pop_back();
}

void CSerialisationProgress::SuppressOn() { m_suppress1 = 1; }

void CSerialisationProgress::SuppressOff() { m_suppress1 = 0; }

void CSerialisationProgress::SuppressOn2() { m_suppress2 = 1; }

void CSerialisationProgress::SuppressOff2() { m_suppress2 = 0; }

void CSerialisationProgress::SetTransferItem(CTransferWriteItem* item) { m_item = item; }

void CSerialisationProgress::AddBytes(int64_t count) { m_bytesWritten += static_cast<uint64_t>(count); }

void CSerialisationProgress::Reset() {
  m_bytesWritten = 0;
  m_openStructures.clear();
  m_suppress1 = 0;
  m_suppress2 = 0;
}

}  // namespace udf
