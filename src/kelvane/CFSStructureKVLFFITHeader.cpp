#include "kelvane/CFSStructureKVLFFITHeader.h"

#include "kelvane/CKVLFileTableHeaderDescriptor.h"
#include "kelvane/CKVLState.h"
#include "udf/model/IDataReceiver.h"

namespace udf {

CFSStructureKVLFFITHeader::CFSStructureKVLFFITHeader(const CKVLState* state)
    : CFSStructureUDF(L"Kelvane File Information Header"), m_state(state) {}

int64_t CFSStructureKVLFFITHeader::GetSize(const IPositionManager&, int64_t) const {
  return CKVLFileTableHeaderDescriptor::kSize;
}

bool CFSStructureKVLFFITHeader::Write(const IPositionManager&, IDataReceiver& receiver, int64_t) {
  const auto bytes = CKVLFileTableHeaderDescriptor(m_state->GetFFITHeaderFields()).Encode();
  return receiver.Receive(bytes.data(), static_cast<int64_t>(bytes.size()));
}

}  // namespace udf
