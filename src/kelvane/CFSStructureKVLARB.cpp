#include "kelvane/CFSStructureKVLARB.h"

#include "kelvane/CKVLRevocationBlockDescriptor.h"
#include "udf/model/IDataReceiver.h"

namespace udf {

CFSStructureKVLARB::CFSStructureKVLARB(const uint8_t* block, uint32_t length, uint32_t reserved)
    : CFSStructureUDF(L"Kelvane Application Revocation Block"),
      m_block(block),
      m_length(block ? length : 0),
      m_reserved(reserved) {}

int64_t CFSStructureKVLARB::GetSize(const IPositionManager&, int64_t) const {
  return static_cast<int64_t>(CKVLRevocationBlockDescriptor(m_block, m_length).Size());
}

bool CFSStructureKVLARB::Write(const IPositionManager&, IDataReceiver& receiver, int64_t) {
  const std::vector<uint8_t> bytes = CKVLRevocationBlockDescriptor(m_block, m_length).Encode();
  return receiver.Receive(bytes.data(), static_cast<int64_t>(bytes.size()));
}

}  // namespace udf
