#include "kelvane/redundancy/CFSStructureKVLRedundancyData.h"

#include "kelvane/redundancy/CKVLRedundancySet.h"
#include "kelvane/redundancy/CKVLRedundancyWriteMode.h"
#include "kelvane/redundancy/IKVLRedundancyGenerator.h"
#include "udf/transfer/ISerialisationProgress.h"

namespace udf {

CFSStructureKVLRedundancyData::CFSStructureKVLRedundancyData(CKVLRedundancyWriteMode* writeMode,
                                                             ISerialisationProgress* progress,
                                                             CKVLRedundancySet* set)
    : CFSStructureUDF(L"Kelvane Reliability Data"),
      m_writeMode(writeMode),
      m_progress(progress),
      m_set(set) {}

int64_t CFSStructureKVLRedundancyData::GetSize(const IPositionManager&, int64_t) const {
  return static_cast<int64_t>(m_writeMode->GetGenerator()->GetDataPacketCount() *
                              m_writeMode->GetPacketSize());
}

bool CFSStructureKVLRedundancyData::Write(const IPositionManager&, IDataReceiver& receiver,
                                          int64_t) {
  if (m_set) m_set->Flush();
  if (m_progress) m_progress->SuppressOn2();
  bool written = false;
  try {
    written = m_writeMode->WriteCachedData(&receiver);
  } catch (...) {
    if (m_progress) m_progress->SuppressOff2();
    throw;
  }
  if (m_progress) m_progress->SuppressOff2();
  return written;
}

bool CFSStructureKVLRedundancyData::WritePart(int64_t offset, int64_t length,
                                              const IPositionManager& pm, IDataReceiver& receiver,
                                              int64_t blockSize) {
  if (length == 0) return true;
  if (offset != 0 || length != GetSize(pm, blockSize)) return false;
  return Write(pm, receiver, blockSize);
}

}  // namespace udf
