#include "kelvane/CFSStructureKVLFFITEntry.h"

#include <algorithm>

#include "kelvane/CFSStructureKVLFileExtent.h"
#include "kelvane/CKVLFileTableEntryDescriptor.h"
#include "udf/model/IDataReceiver.h"
#include "udf/model/IPositionManager.h"

namespace udf {

CFSStructureKVLFFITEntry::CFSStructureKVLFFITEntry(const CFSStructureKVLFileExtent* extent)
    : m_extent(extent) {}

int64_t CFSStructureKVLFFITEntry::GetSize(const IPositionManager&, int64_t) const {
  return CKVLFileTableEntryDescriptor::kSize;
}

bool CFSStructureKVLFFITEntry::Write(const IPositionManager& pm, IDataReceiver& receiver,
                                     int64_t blockSize) {
  if (blockSize <= 0) return false;
  KVLFileTableEntryFields fields;
  const int64_t position = pm.GetPosition(m_extent);
  fields.block = position > 0 ? static_cast<uint64_t>(position / blockSize) : 0;
  fields.byteSize = static_cast<uint64_t>(std::max<int64_t>(m_extent->GetSize(pm, blockSize), 0));
  fields.accessMode = m_extent->GetAccessMode();
  fields.passwordFlag = m_extent->GetPasswordFlag() != 0;
  fields.digestFlag = m_extent->GetDigestFlag() != 0;
  const std::vector<uint8_t>& digest = m_extent->GetDigest();
  if (digest.size() == fields.digest.size()) std::copy(digest.begin(), digest.end(), fields.digest.begin());
  const auto bytes = CKVLFileTableEntryDescriptor(fields, static_cast<uint64_t>(blockSize)).Encode();
  return receiver.Receive(bytes.data(), static_cast<int64_t>(bytes.size()));
}

}  // namespace udf
