#include "kelvane/redundancy/CKVLRedundancyFileCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kelvane/redundancy/IKVLRedundancyGenerator.h"
#include "portable/CSplittedCachePFile.h"
#include "portable/TempFolders.h"
#include "udf/model/IDataReceiver.h"

namespace udf {

namespace {

constexpr const wchar_t* kPrefix = L"VexaKelvaneTmp";
constexpr uint64_t kPage = 4096;

}  // namespace

CKVLRedundancyFileCache::CKVLRedundancyFileCache(const IKVLRedundancyGenerator* generator,
                                                 uint64_t packetSize, CKVLState* state,
                                                 KVLFileCacheLimits limits)
    : CKVLRedundancyWriteMode(generator, packetSize), m_limits(std::move(limits)), m_state(state) {}

CKVLRedundancyFileCache::~CKVLRedundancyFileCache() { RemoveCacheFile(); }

void CKVLRedundancyFileCache::FreeDeleter::operator()(uint8_t* memory) const { std::free(memory); }

bool CKVLRedundancyFileCache::ReserveRun(uint64_t bytes) {
  if (m_runCapacity >= bytes) return true;
  const uint64_t capacity = (bytes + kPage - 1) / kPage * kPage;
  auto* memory = static_cast<uint8_t*>(std::aligned_alloc(kPage, capacity));
  if (!memory) return false;
  m_runBuffer.reset(memory);
  m_runCapacity = capacity;
  return true;
}

void CKVLRedundancyFileCache::ReleaseRun() {
  m_runBuffer.reset();
  m_runCapacity = 0;
}

std::wstring CKVLRedundancyFileCache::GetCacheFileName() const {
  return m_file ? std::wstring(m_fileName.GetString()) : std::wstring();
}

void CKVLRedundancyFileCache::RemoveCacheFile() {
  if (m_file) {
    // Delete takes the private folder with the parts.
    m_file->Delete();
    m_file.reset();
  } else if (m_fileName.GetLength() != 0) {
    RemoveTempFileFolder(m_fileName.GetString());
  }
  m_fileName = CBasicString<wchar_t>();
}

bool CKVLRedundancyFileCache::CreateCacheFile() {
  const CBasicString<wchar_t> folder =
      m_limits.folder.empty() ? GetTempFolder() : CBasicString<wchar_t>(m_limits.folder.c_str());
  m_fileName = MakeTempFileName(folder.GetString(), kPrefix);
  if (m_fileName.GetLength() == 0) return false;
  m_file = std::make_unique<CSplittedCachePFile>(m_fileName.GetString(), true, m_limits.largestPart);
  if (m_file->GetLastError() != 0) return false;
  const uint64_t bytes = m_generator->GetDataPacketCount() * m_packetSize;
  if (m_file->Seek(kSeekBegin, static_cast<int64_t>(bytes)) != 0) return false;
  if (m_file->Truncate() != 0) return false;
  return true;
}

bool CKVLRedundancyFileCache::Open() {
  if (HasFailed()) return false;
  if (m_written || m_file) return true;
  if (m_packetSize == 0 || m_packetSize > 0x7FFFFFFF) return Latch();
  try {
    if (!CreateCacheFile()) {
      RemoveCacheFile();
      return Latch();
    }
    m_present.assign(m_generator->GetDataPacketCount(), false);
    m_slotCount = std::max<uint64_t>(1, m_limits.slotBytes / m_packetSize);
    m_runLength = std::max<uint64_t>(1, m_limits.runBytes / m_packetSize);
    m_slotMemory.assign(m_slotCount * m_packetSize, 0);
    m_freeSlots.clear();
    for (uint64_t slot = 0; slot < m_slotCount; ++slot) m_freeSlots.insert(m_freeSlots.end(), slot);
    m_slotOfRow.clear();
  } catch (const std::bad_alloc&) {
    RemoveCacheFile();
    return Latch();
  }
  return true;
}

void CKVLRedundancyFileCache::BeginPass() {
  CKVLRedundancyWriteMode::BeginPass();
  // The file holds the parity of the earlier pass; the next Open starts a clean one.
  RemoveCacheFile();
  m_written = false;
  m_slotOfRow.clear();
  m_freeSlots.clear();
  m_present.clear();
  m_slotMemory.clear();
  ReleaseRun();
}

// A new slot starts as the row's first packet: the same as XORing it into zeros.
bool CKVLRedundancyFileCache::TakeSlot(uint64_t row, const uint8_t* packet) {
  if (m_freeSlots.empty() && !EvictAll()) return false;
  const uint64_t slot = *m_freeSlots.begin();
  m_freeSlots.erase(m_freeSlots.begin());
  std::memcpy(Slot(slot), packet, m_packetSize);
  m_slotOfRow.emplace(row, slot);
  return true;
}

bool CKVLRedundancyFileCache::AddData(const uint8_t* packet, uint64_t number) {
  if (HasFailed()) return false;
  if (m_written) return true;
  if (!m_file) return Latch();
  for (const uint64_t row : m_generator->GetParityRowsOf(number)) {
    if (row >= m_present.size()) return Latch();
    auto cached = m_slotOfRow.find(row);
    if (cached != m_slotOfRow.end()) {
      XorPacket(packet, Slot(cached->second));
    } else if (!TakeSlot(row, packet)) {
      return Latch();
    }
  }
  return true;
}

// A failing run keeps its rows, so stopping at the first failure is what ends the loop.
bool CKVLRedundancyFileCache::EvictAll() {
  while (!m_slotOfRow.empty()) {
    if (!EvictRun()) return false;
  }
  return true;
}

bool CKVLRedundancyFileCache::EvictRun() {
  auto first = m_slotOfRow.begin();
  const uint64_t firstRow = first->first;
  uint64_t count = 1;
  for (auto next = std::next(first);
       next != m_slotOfRow.end() && count < m_runLength && next->first == firstRow + count;
       ++next) {
    ++count;
  }
  if (!WriteRun(firstRow, count)) return false;
  for (uint64_t row = firstRow; row < firstRow + count; ++row) {
    auto entry = m_slotOfRow.find(row);
    m_freeSlots.insert(entry->second);
    m_slotOfRow.erase(entry);
  }
  return true;
}

bool CKVLRedundancyFileCache::WriteRun(uint64_t firstRow, uint64_t count) {
  const uint64_t bytes = count * m_packetSize;
  if (bytes > 0xFFFFFFFFu || !ReserveRun(bytes)) return false;
  const auto offset = static_cast<int64_t>(firstRow * m_packetSize);
  bool anyPresent = false;
  for (uint64_t i = 0; i < count; ++i) anyPresent = anyPresent || m_present[firstRow + i];
  // Rows never written before have nothing in the file to merge with.
  if (anyPresent) {
    uint32_t read = 0;
    if (m_file->Seek(kSeekBegin, offset) != 0) return false;
    if (m_file->Read(m_runBuffer.get(), static_cast<uint32_t>(bytes), &read) != 0) return false;
  }
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t row = firstRow + i;
    uint8_t* place = m_runBuffer.get() + i * m_packetSize;
    const uint8_t* slot = Slot(m_slotOfRow.at(row));
    if (m_present[row]) {
      XorPacket(slot, place);
    } else {
      std::memcpy(place, slot, m_packetSize);
    }
  }
  uint32_t written = 0;
  if (m_file->Seek(kSeekBegin, offset) != 0) return false;
  if (m_file->Write(m_runBuffer.get(), static_cast<uint32_t>(bytes), &written) != 0 ||
      written != bytes) {
    return false;
  }
  for (uint64_t i = 0; i < count; ++i) m_present[firstRow + i] = true;
  return true;
}

bool CKVLRedundancyFileCache::SendFile(IDataReceiver* receiver) {
  const uint64_t packets = m_generator->GetDataPacketCount();
  const uint64_t perRead = std::max<uint64_t>(1, m_runLength);
  if (!ReserveRun(perRead * m_packetSize)) return false;
  if (m_file->Seek(kSeekBegin, 0) != 0) return false;
  for (uint64_t done = 0; done < packets;) {
    const uint64_t now = std::min(perRead, packets - done);
    const uint64_t bytes = now * m_packetSize;
    std::memset(m_runBuffer.get(), 0, bytes);
    uint32_t read = 0;
    if (m_file->Read(m_runBuffer.get(), static_cast<uint32_t>(bytes), &read) != 0) return false;
    if (!receiver->Receive(m_runBuffer.get(), static_cast<int64_t>(bytes))) return false;
    done += now;
  }
  return true;
}

bool CKVLRedundancyFileCache::WriteCachedData(IDataReceiver* receiver) {
  if (!receiver || HasFailed() || !m_file) return false;
  if (!EvictAll()) return Latch();
  const bool sent = SendFile(receiver);
  ReleaseRun();
  if (!sent) return false;
  m_written = true;
  // A host may end its process without destroying the generator; without names, the file goes
  // with the process, and can still be sent again until then.
  m_file->RemoveNames();
  return true;
}

}  // namespace udf
