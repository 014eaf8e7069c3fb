#include "kelvane/redundancy/CKVLRedundancyNoCache.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "kelvane/CKVLDataReceiver.h"
#include "kelvane/redundancy/IKVLRedundancyGenerator.h"
#include "udf/model/CDataReceptionBuffer.h"
#include "udf/model/IFSStructureUDF.h"
#include "udf/model/IPositionManager.h"

namespace udf {

namespace {

bool SendZeros(IDataReceiver& receiver, uint64_t count) {
  static const std::vector<uint8_t> zeros(64 * 1024, 0);
  while (count > 0) {
    const uint64_t now = std::min<uint64_t>(count, zeros.size());
    if (!receiver.Receive(zeros.data(), static_cast<int64_t>(now))) return false;
    count -= now;
  }
  return true;
}

}  // namespace

CKVLRedundancyNoCache::CKVLRedundancyNoCache(const IKVLRedundancyGenerator* generator,
                                             uint64_t packetSize, uint64_t blockSize,
                                             const IPositionManager* pm)
    : CKVLRedundancyWriteMode(generator, packetSize), m_pm(pm), m_blockSize(blockSize) {}

bool CKVLRedundancyNoCache::ReadPacket(uint64_t number, IDataReceiver& receiver) const {
  if (!m_pm || m_blockSize == 0) return false;
  const auto blockSize = static_cast<int64_t>(m_blockSize);
  int64_t position = static_cast<int64_t>(number * m_packetSize);
  const int64_t end = position + static_cast<int64_t>(m_packetSize);
  while (position < end) {
    IFSStructureUDF* structure = m_pm->GetStructureAt(position);
    const int64_t start = structure ? m_pm->GetPosition(structure) : 0;
    const int64_t size = structure ? structure->GetSize(*m_pm, blockSize) : 0;
    if (structure && start <= position && position < start + size) {
      const int64_t length = std::min(end, start + size) - position;
      if (!structure->WritePart(position - start, length, *m_pm, receiver, blockSize)) {
        return false;
      }
      position += length;
      continue;
    }
    // Top-level structures begin on block boundaries, so a gap ends at one.
    const int64_t gapEnd = std::min(end, (position / blockSize + 1) * blockSize);
    if (!SendZeros(receiver, static_cast<uint64_t>(gapEnd - position))) return false;
    position = gapEnd;
  }
  return true;
}

bool CKVLRedundancyNoCache::WriteParityPacket(const KVLRedundancyRow& row,
                                              IDataReceiver* receiver) const {
  auto* model = dynamic_cast<CKVLDataReceiver*>(receiver);
  if (!model) return false;
  std::vector<uint8_t> parity(m_packetSize, 0);
  std::vector<uint8_t> member(m_packetSize, 0);
  for (const uint64_t number : row.members) {
    CDataReceptionBuffer reception;
    {
      // Renders with the image's encryptions but feeds neither the digest nor the parity.
      CKVLDataReceiver render(&reception, *model);
      if (!ReadPacket(number, render) || !render.Close()) return false;
    }
    const std::vector<unsigned char>& bytes = reception.GetBuffer();
    if (bytes.size() != m_packetSize) return false;
    XorPacket(bytes.data(), parity.data());
  }
  return receiver->Receive(parity.data(), static_cast<int64_t>(parity.size()));
}

bool CKVLRedundancyNoCache::WriteCachedData(IDataReceiver* receiver) try {
  if (!receiver) return false;
  const std::unique_ptr<IKVLRedundancyIterator> rows(m_generator->CreateIterator());
  if (!rows) return m_generator->GetDataPacketCount() == 0;
  const int mode = m_generator->GetMode();
  do {
    const KVLRedundancyRow& row = rows->Current();
    bool written = false;
    if (mode == IKVLRedundancyGenerator::kModeCopies) {
      written = ReadPacket(row.head, *receiver);
    } else if (mode == IKVLRedundancyGenerator::kModeParity) {
      written = WriteParityPacket(row, receiver);
    }
    if (!written) return false;
  } while (rows->Next());
  return true;
} catch (const std::exception&) {
  // A structure that cannot be rendered again; the reliability data would be wrong.
  return false;
}

}  // namespace udf
