#include "kelvane/redundancy/CFSStructureKVLRedundancyMap.h"

#include <memory>
#include <vector>

#include "kelvane/KVLBigEndian.h"
#include "kelvane/redundancy/IKVLRedundancyGenerator.h"
#include "udf/model/IDataReceiver.h"

namespace udf {

CFSStructureKVLRedundancyMap::CFSStructureKVLRedundancyMap(
    const IKVLRedundancyGenerator* generator)
    : CFSStructureUDF(L"Kelvane Reliability Map"), m_generator(generator) {}

int64_t CFSStructureKVLRedundancyMap::GetSize(const IPositionManager&, int64_t) const {
  return static_cast<int64_t>(m_generator->GetRowCount() * (m_generator->GetRowLength() + 1) * 4);
}

bool CFSStructureKVLRedundancyMap::Write(const IPositionManager&, IDataReceiver& receiver,
                                         int64_t) {
  const std::unique_ptr<IKVLRedundancyIterator> rows(m_generator->CreateGroupIterator());
  if (!rows) return true;
  std::vector<uint8_t> buffer;
  do {
    const KVLRedundancyRow& row = rows->Current();
    buffer.assign((row.members.size() + 1) * 4, 0);
    // The map's numbers are four bytes wide on disc.
    PutBigEndian32(buffer.data(), static_cast<uint32_t>(row.head));
    for (size_t i = 0; i < row.members.size(); ++i) {
      PutBigEndian32(buffer.data() + 4 * (i + 1), static_cast<uint32_t>(row.members[i]));
    }
    if (!receiver.Receive(buffer.data(), static_cast<int64_t>(buffer.size()))) return false;
  } while (rows->Next());
  return true;
}

}  // namespace udf
