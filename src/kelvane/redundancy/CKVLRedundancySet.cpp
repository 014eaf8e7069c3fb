#include "kelvane/redundancy/CKVLRedundancySet.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kelvane/redundancy/CFSStructureKVLRedundancyData.h"
#include "kelvane/redundancy/CFSStructureKVLRedundancyMap.h"
#include "kelvane/redundancy/CKVLRedundancyWriteMode.h"
#include "kelvane/redundancy/IKVLRedundancyGenerator.h"
#include "udf/model/IPositionManager.h"

namespace udf {

namespace {

uint64_t BlockOf(const IFSStructureUDF* structure, const IPositionManager& pm,
                 uint64_t blockSize) {
  if (!structure || blockSize == 0) return 0;
  const int64_t position = pm.GetPosition(structure);
  return position > 0 ? static_cast<uint64_t>(position / static_cast<int64_t>(blockSize)) : 0;
}

}  // namespace

CKVLRedundancySet::CKVLRedundancySet(CFSStructureComposite* mapComposite,
                                     CFSStructureComposite* mapBackup,
                                     CFSStructureComposite* feature, uint64_t packetSize)
    : m_mapComposite(mapComposite),
      m_mapBackup(mapBackup),
      m_feature(feature),
      m_packetSize(packetSize) {}

CKVLRedundancySet::~CKVLRedundancySet() = default;

bool CKVLRedundancySet::AddEntry(std::unique_ptr<IKVLRedundancyGenerator> generator,
                                 std::unique_ptr<CKVLRedundancyWriteMode> writeMode,
                                 ISerialisationProgress* progress, uint64_t blockSize) {
  if (!generator || !writeMode || !m_mapComposite || !m_mapBackup || !m_feature ||
      m_entries.size() >= kMaximumEntries || m_packetSize == 0) {
    return false;
  }
  try {
    m_entries.reserve(m_entries.size() + 1);
    const bool needsData = writeMode->NeedsData();
    m_entries.push_back(std::make_unique<CKVLRedundancyEntry>(
        std::move(generator), std::move(writeMode), m_mapComposite, m_mapBackup, m_feature,
        progress, blockSize, this));
    m_needsData = m_needsData || needsData;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CKVLRedundancySet::BeginWrite(const IPositionManager& pm, int64_t position) {
  if (m_passStart < 0) {
    m_passStart = position;
  } else if (position == m_passStart && m_passWritten) {
    BeginPass();
    m_passStart = position;
  }
  for (const auto& entry : m_entries) {
    const int64_t dataPosition = pm.GetPosition(entry->GetData());
    entry->GetGenerator()->SetParityStart(
        static_cast<uint64_t>(dataPosition / static_cast<int64_t>(m_packetSize)));
    entry->GetWriteMode()->Open();
  }
  m_position = position;
}

void CKVLRedundancySet::BeginPass() {
  m_pendingActive = false;
  m_passWritten = false;
  m_passStart = -1;
  for (const auto& entry : m_entries) entry->GetWriteMode()->BeginPass();
}

void CKVLRedundancySet::HandOn(const uint8_t* packet, uint64_t number) {
  for (const auto& entry : m_entries) entry->GetWriteMode()->AddData(packet, number);
}

void CKVLRedundancySet::Flush() {
  if (!m_pendingActive) return;
  m_pendingActive = false;
  HandOn(m_pending.data(), m_pendingNumber);
}

bool CKVLRedundancySet::AddData(const void* data, uint64_t length) {
  if (!m_needsData || length == 0) return true;
  // Bytes before the disc's start have no packet.
  if (m_position < 0) return true;
  m_passWritten = true;
  const auto* bytes = static_cast<const uint8_t*>(data);
  const uint64_t p = m_packetSize;
  while (length > 0) {
    const auto position = static_cast<uint64_t>(m_position);
    const uint64_t number = position / p;
    const uint64_t offset = position % p;
    if (m_pendingActive && m_pendingNumber != number) Flush();
    if (offset == 0 && length >= p && !m_pendingActive) {
      HandOn(bytes, number);
      bytes += p;
      length -= p;
      m_position += static_cast<int64_t>(p);
      continue;
    }
    if (!m_pendingActive) {
      m_pending.assign(p, 0);
      m_pendingNumber = number;
      m_pendingActive = true;
    }
    const uint64_t taken = std::min(p - offset, length);
    std::memcpy(m_pending.data() + offset, bytes, taken);
    bytes += taken;
    length -= taken;
    m_position += static_cast<int64_t>(taken);
    if (offset + taken == p) Flush();
  }
  return true;
}

KVLFraction CKVLRedundancySet::GetReliabilityRatio() const {
  if (m_entries.empty()) return {0, 1};
  KVLFraction ratio{1, 1};
  for (const auto& entry : m_entries) {
    ratio = AddFractions(ratio, entry->GetGenerator()->GetReliabilityRatio());
  }
  return ratio;
}

std::vector<KVLRedundancyRecordFields> CKVLRedundancySet::GetRecords(const IPositionManager& pm,
                                                                     uint64_t blockSize) const {
  std::vector<KVLRedundancyRecordFields> records;
  for (const auto& entry : m_entries) {
    const IKVLRedundancyGenerator& generator = *entry->GetGenerator();
    KVLRedundancyRecordFields fields;
    fields.rowLength = generator.GetRowLength();
    fields.copyMode = generator.GetMode() == IKVLRedundancyGenerator::kModeCopies;
    fields.rowCount = generator.GetRowCount();
    fields.mapBlock = BlockOf(entry->GetMap(), pm, blockSize);
    fields.mapMirrorBlock = BlockOf(entry->GetMapMirror(), pm, blockSize);
    records.push_back(fields);
  }
  return records;
}

}  // namespace udf
