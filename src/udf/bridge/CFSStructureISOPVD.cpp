/*
 * Presents the volume descriptors laid out by the bridge as one structure; it keeps only a pointer
 * to the bridge, so size and content follow whatever groups the bridge holds at the time of the
 * call.
 */
#include "udf/bridge/CFSStructureISOPVD.h"

#include "udf/bridge/CFSStructureISOFS.h"

namespace udf {

CFSStructureISOPVD::CFSStructureISOPVD(const CFSStructureISOFS* bridge)
    : CFSStructureUDF(L"ISO9660 PVD"), m_bridge(bridge) {}

int64_t CFSStructureISOPVD::GetSize(const IPositionManager&, int64_t blockSize) const {
  const uint32_t sectors = CFSStructureISOFS::CountSectors(
      {m_bridge->GetPrimaryGroup(), m_bridge->GetBootRecordGroup(), m_bridge->GetSupplementaryGroup(),
       m_bridge->GetTerminatorGroup()});
  return static_cast<int64_t>(sectors) * blockSize;
}

// The list must name the same groups as GetSize, so that the bytes written fill the size reported.
bool CFSStructureISOPVD::Write(const IPositionManager&, IDataReceiver& receiver, int64_t blockSize) {
  return CFSStructureISOFS::WriteGroups(
      {m_bridge->GetPrimaryGroup(), m_bridge->GetBootRecordGroup(), m_bridge->GetSupplementaryGroup(),
       m_bridge->GetTerminatorGroup()},
      receiver, blockSize);
}

}  // namespace udf
