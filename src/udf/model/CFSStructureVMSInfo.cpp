/*
 * Produces the fixed-size multisession record of an image. Write passes the constructor's values
 * and whatever the two setters last stored to BuildMultisessionInfo, then sends the finished
 * buffer on in one call, so the setters belong before it. Clone carries the same state into a
 * second structure.
 */
#include "udf/model/CFSStructureVMSInfo.h"

#include <array>

#include "udf/model/BuildMultisessionInfo.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/IDataReceiver.h"
#include "udf/settings/IFakedNextWritableAddress.h"
#include "vexaerr/GenEDC.h"

namespace udf {

// A null edcFunction selects GenEDC, so Write and Clone work with the resolved function.
CFSStructureVMSInfo::CFSStructureVMSInfo(IFakedNextWritableAddress* provider,
                                         uint32_t discTypeMask, RecordEdcFunction edcFunction)
    : CFSStructureUDF(L"Virtual Multisession Info"),
      m_provider(provider),
      m_discTypeMask(discTypeMask),
      m_edcFunction(edcFunction ? edcFunction : GenEDC) {}

void CFSStructureVMSInfo::SetInfoFile(std::unique_ptr<CFSStructureFE> entry, std::string name) {
  m_infoFile = std::move(entry);
  m_infoFileName = std::move(name);
}

void CFSStructureVMSInfo::SetReferencedExtent(const IFSStructureUDF* structure) {
  m_referenced = structure;
}

// The caller owns the result. Both objects point at one file entry, but a later SetInfoFile on
// either replaces only its own pointer.
CFSStructureVMSInfo* CFSStructureVMSInfo::Clone() const {
  auto* copy = new CFSStructureVMSInfo(m_provider, m_discTypeMask, m_edcFunction);
  copy->m_infoFile = m_infoFile;
  copy->m_infoFileName = m_infoFileName;
  copy->m_referenced = m_referenced;
  return copy;
}

int64_t CFSStructureVMSInfo::GetSize(const IPositionManager&, int64_t) const {
  return kMultisessionInfoSize;
}

bool CFSStructureVMSInfo::Write(const IPositionManager& pm, IDataReceiver& receiver,
                                int64_t blockSize) {
  std::array<uint8_t, kMultisessionInfoSize> area{};
  // Asked at write time, not at construction; without a provider the address is 0.
  const int64_t nextWritableAddress =
      m_provider ? m_provider->GetNextWritableAddress().GetSector() : 0;
  if (!BuildMultisessionInfo(pm, area.data(), m_infoFile.get(), m_infoFileName, m_referenced,
                             nextWritableAddress, m_discTypeMask, blockSize, m_edcFunction)) {
    return false;
  }
  return receiver.Receive(area.data(), static_cast<int64_t>(area.size()));
}

}  // namespace udf
