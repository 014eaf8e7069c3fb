#include "kelvane/CKVLSecurityInformationDescriptor.h"

#include <cstring>

#include "kelvane/KVLBigEndian.h"

namespace udf {

namespace {
constexpr uint16_t kVersion = 0x0100;
}

uint64_t CKVLSecurityInformationDescriptor::SizeFor(uint64_t entryCount) {
  const uint64_t records = entryCount == 0 ? 1 : entryCount;
  return kHeadSize + kSignatureSize + records * CKVLRedundancyRecordDescriptor::kSize;
}

CKVLSecurityInformationDescriptor::Head CKVLSecurityInformationDescriptor::EncodeHead() const {
  Head head{};
  PutBigEndian32(&head[0], static_cast<uint32_t>(Size()));
  std::memcpy(&head[4], "KDSI", 4);
  PutBigEndian16(&head[8], kVersion);
  std::memcpy(&head[10], m_keyId.data(), kKeyIdSize);
  const uint16_t lastEntry = m_records.empty() ? 0 : static_cast<uint16_t>(m_records.size() - 1);
  PutBigEndian16(&head[26], lastEntry);
  return head;
}

std::vector<CKVLRedundancyRecordDescriptor::Bytes>
CKVLSecurityInformationDescriptor::EncodeRecords() const {
  std::vector<CKVLRedundancyRecordDescriptor::Bytes> records;
  if (m_records.empty()) {
    records.push_back(CKVLRedundancyRecordDescriptor::Empty());
    return records;
  }
  for (const KVLRedundancyRecordFields& fields : m_records) {
    records.push_back(CKVLRedundancyRecordDescriptor(fields).Encode());
  }
  return records;
}

}  // namespace udf
