#include "kelvane/redundancy/CKVLRedundancyMemoryCache.h"

#include <algorithm>
#include <new>

#include "kelvane/redundancy/IKVLRedundancyGenerator.h"
#include "udf/model/IDataReceiver.h"

namespace udf {

CKVLRedundancyMemoryCache::CKVLRedundancyMemoryCache(const IKVLRedundancyGenerator* generator,
                                                     uint64_t packetSize)
    : CKVLRedundancyWriteMode(generator, packetSize) {}

bool CKVLRedundancyMemoryCache::Open() {
  if (HasFailed()) return false;
  try {
    m_packets.resize(m_generator->GetDataPacketCount(),
                     std::vector<uint8_t>(m_packetSize, 0));
  } catch (const std::bad_alloc&) {
    return Latch();
  }
  return true;
}

void CKVLRedundancyMemoryCache::BeginPass() {
  CKVLRedundancyWriteMode::BeginPass();
  for (auto& packet : m_packets) std::fill(packet.begin(), packet.end(), 0);
}

bool CKVLRedundancyMemoryCache::AddData(const uint8_t* packet, uint64_t number) {
  if (HasFailed()) return false;
  for (const uint64_t row : m_generator->GetParityRowsOf(number)) {
    // Not opened, or opened for another layout: the packet would be lost.
    if (row >= m_packets.size()) return Latch();
    XorPacket(packet, m_packets[row].data());
  }
  return true;
}

bool CKVLRedundancyMemoryCache::WriteCachedData(IDataReceiver* receiver) {
  if (!receiver || HasFailed()) return false;
  if (m_packets.size() != m_generator->GetDataPacketCount()) return false;
  for (const auto& packet : m_packets) {
    if (!receiver->Receive(packet.data(), static_cast<int64_t>(packet.size()))) return false;
  }
  return true;
}

}  // namespace udf
