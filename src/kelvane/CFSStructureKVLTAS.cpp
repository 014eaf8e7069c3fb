#include "kelvane/CFSStructureKVLTAS.h"

#include "kelvane/CKVLAnchorDescriptor.h"
#include "kelvane/CKVLState.h"
#include "udf/model/IDataReceiver.h"

namespace udf {

CFSStructureKVLTAS::CFSStructureKVLTAS(const CKVLState* state)
    : CFSStructureUDF(L"Kelvane Technology Anchor Structure"), m_state(state) {}

int64_t CFSStructureKVLTAS::GetSize(const IPositionManager&, int64_t) const {
  return CKVLAnchorDescriptor::kSize;
}

bool CFSStructureKVLTAS::Write(const IPositionManager& pm, IDataReceiver& receiver,
                               int64_t blockSize) {
  const auto bytes =
      CKVLAnchorDescriptor(m_state->GetAnchorLocations(pm, blockSize)).Encode();
  return receiver.Receive(bytes.data(), static_cast<int64_t>(bytes.size()));
}

}  // namespace udf
