#include "kelvane/redundancy/CKVLRedundancyGenerator.h"

#include "kelvane/redundancy/CKVLRedundancyGroupIterator.h"
#include "kelvane/redundancy/CKVLRedundancyPacketIterator.h"

namespace udf {

namespace {

uint64_t RoundUp(uint64_t x, uint64_t m) { return x % m == 0 ? x : x - x % m + m; }

// Each row is stored as its head and its members, four bytes each.
constexpr uint64_t kMapEntryBytes = 4;

}  // namespace

bool CKVLRedundancyGenerator::Fail() {
  m_rows = 0;
  m_rowLength = 0;
  m_mode = kModeCopies;
  m_memberRange = 0;
  return false;
}

bool CKVLRedundancyGenerator::Compute(int64_t start, int64_t length, int64_t available,
                                      int64_t packetSize) {
  m_rounds = 0;
  m_mapPackets = 0;
  // Nothing to protect or no packet to count in: any layout would divide by zero.
  if (packetSize <= 0 || start < 0 || length <= 0 || available < packetSize) return Fail();
  const auto p = static_cast<uint64_t>(packetSize);
  m_firstDataPacket = static_cast<uint64_t>(start) / p;
  const uint64_t dataPackets =
      RoundUp(static_cast<uint64_t>(start) + static_cast<uint64_t>(length), p) / p -
      m_firstDataPacket;
  m_protectedPackets = dataPackets;
  const uint64_t availablePackets = static_cast<uint64_t>(available) / p;
  if (availablePackets < 3) return Fail();

  uint64_t mapPackets = 2;
  uint64_t reliabilityPackets = availablePackets;
  int rounds = 0;
  while (reliabilityPackets + mapPackets > availablePackets && rounds != 10) {
    reliabilityPackets = availablePackets - mapPackets;
    if (reliabilityPackets < dataPackets) {
      m_mode = kModeParity;
      m_rows = reliabilityPackets;
      m_rowLength = RoundUp(dataPackets, reliabilityPackets) / reliabilityPackets;
      m_memberRange = dataPackets;
    } else {
      m_mode = kModeCopies;
      m_rows = dataPackets;
      m_rowLength = reliabilityPackets / dataPackets;
      m_memberRange = m_rowLength * dataPackets;
    }
    mapPackets = 2 * (RoundUp(m_rows * (m_rowLength + 1) * kMapEntryBytes, p) / p);
    ++rounds;
    if (availablePackets <= mapPackets) break;
  }
  m_rounds = rounds;
  m_mapPackets = mapPackets;
  if (availablePackets <= mapPackets || rounds > kMaximumRounds) return Fail();
  return true;
}

bool CKVLRedundancyGenerator::SetParityStart(uint64_t firstReliabilityPacket) {
  m_parityStart = firstReliabilityPacket;
  return true;
}

uint64_t CKVLRedundancyGenerator::GetDataPacketCount() const {
  if (m_mode == kModeParity) return m_rows;
  if (m_mode == kModeCopies) return m_rowLength * m_rows;
  return 0;
}

uint64_t CKVLRedundancyGenerator::RowOf(uint64_t slot) const {
  return slot >= SlotCount() ? m_rows : slot % m_rows;
}

KVLRedundancyRow CKVLRedundancyGenerator::RowAt(uint64_t index) const {
  KVLRedundancyRow row;
  const bool parity = m_mode == kModeParity;
  row.head = (parity ? m_parityStart : m_firstDataPacket) + index;
  const uint64_t base = parity ? m_firstDataPacket : m_parityStart;
  if (m_memberRange == 0) return row;
  row.members.reserve(m_rowLength);
  for (uint64_t slot = index; slot < SlotCount(); slot += m_rows) {
    row.members.push_back(base + slot % m_memberRange);
  }
  return row;
}

std::vector<uint64_t> CKVLRedundancyGenerator::GetParityRowsOf(uint64_t packet) const {
  std::vector<uint64_t> rows;
  if (m_mode != kModeParity || m_rows == 0 || packet < m_firstDataPacket ||
      packet - m_firstDataPacket >= m_memberRange) {
    return rows;
  }
  const uint64_t r = packet - m_firstDataPacket;
  rows.push_back(RowOf(r));
  if (r + m_memberRange < SlotCount()) rows.push_back(RowOf(r + m_memberRange));
  return rows;
}

IKVLRedundancyIterator* CKVLRedundancyGenerator::CreateGroupIterator() const {
  if (m_rows == 0) return nullptr;
  return new CKVLRedundancyGroupIterator(*this);
}

IKVLRedundancyIterator* CKVLRedundancyGenerator::CreateIterator() const {
  if (m_rows == 0) return nullptr;
  if (m_mode == kModeParity) return new CKVLRedundancyGroupIterator(*this);
  if (m_mode == kModeCopies) return new CKVLRedundancyPacketIterator(*this);
  return nullptr;
}

KVLFraction CKVLRedundancyGenerator::GetReliabilityRatio() const {
  if (m_mode == kModeParity && m_memberRange != 0) {
    return {static_cast<int64_t>(m_rows), static_cast<int64_t>(m_memberRange)};
  }
  if (m_mode == kModeCopies && m_rows != 0) return {static_cast<int64_t>(m_rowLength), 1};
  return {0, 1};
}

}  // namespace udf
