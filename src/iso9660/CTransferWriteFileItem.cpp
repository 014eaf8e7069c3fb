#include "iso9660/CTransferWriteFileItem.h"

#include <algorithm>
#include <cstring>

#include "Ferrow/CTransferFileError.h"
#include "iso9660/CInterleaveGroup.h"
#include "portable/PFile.h"
#include "udfgen/CFileItem.h"
#include "udfgen/CProgress.h"
#include "vexaerr/CVexaErrorList.h"
#include "vexaerr/Convert2kToMode2Form1With2336.h"

namespace {

constexpr uint32_t kUserBytes = 2048;
constexpr uint32_t kBodyBytes = 2336;
constexpr uint32_t kChunkBytes = 65536;
// Conversion runs of at most 40 bodies (93,440 bytes) keep the buffer small.
constexpr uint32_t kConversionRun = 40;
constexpr const wchar_t* kSource = L"TransferWriteFileItem";

}  // namespace

CTransferWriteFileItem::CTransferWriteFileItem() : m_chunk(kChunkBytes), m_converted(kConversionRun * kBodyBytes) {}

CTransferWriteFileItem::~CTransferWriteFileItem() = default;

int CTransferWriteFileItem::WriteSectors(const uint8_t* buffer, uint32_t count, int form) {
  return WriteSectorData(buffer, uint64_t{count} * (form ? kBodyBytes : kUserBytes), form);
}

int CTransferWriteFileItem::SendConverted(const uint8_t* buffer, uint32_t sectors) {
  for (uint32_t done = 0; done < sectors;) {
    const uint32_t run = std::min(kConversionRun, sectors - done);
    for (uint32_t index = 0; index < run; ++index) {
      std::array<uint8_t, 8> subHeader{};
      if (!m_zeroSubHeader && m_subHeaderMap) {
        subHeader = m_subHeaderMap->GetSubHeader(static_cast<int32_t>(m_currentSector - sectors + done + index));
      }
      Convert2kToMode2Form1With2336(buffer + uint64_t{done + index} * kUserBytes, &m_converted[index * kBodyBytes],
                                    subHeader.data());
    }
    if (int result = Write(m_converted.data(), run * kBodyBytes)) return result;
    done += run;
  }
  return 0;
}

int CTransferWriteFileItem::WriteSectorData(const uint8_t* buffer, uint64_t bytes, int form) {
  const auto sectors = static_cast<uint32_t>(bytes / (form ? kBodyBytes : kUserBytes));
  m_currentSector += sectors;
  if (m_progress && m_progress->SetProgress(m_currentSector - m_firstSector, m_trackLength)) return -1;
  if (m_fileMode) return 0;
  if (m_xaFlag && !form) return SendConverted(buffer, sectors);
  return Write(buffer, static_cast<uint32_t>(bytes));
}

PFile* CTransferWriteFileItem::OpenSource(CFileItem* item, uint32_t extent, uint64_t) {
  PFile* file = extent == kReservedArea ? item->OpenReserved() : extent == kData ? item->OpenData() : nullptr;
  if (!file || extent != kData) return file;
  // A file that changed since the layout: its data no longer fills the planned extent exactly.
  uint64_t size = 0;
  if (file->GetSize(&size) == 0 && size < (uint64_t{1} << 63) && static_cast<int64_t>(size) != item->GetDataSize()) {
    ERRAdd(CTransferFileError(kSource, 97, -65, 0, file->GetPath()));
  }
  return file;
}

bool CTransferWriteFileItem::ReadSource(PFile* source, uint8_t* buffer, uint32_t length, PFile* file, CFileItem*) {
  uint32_t filled = 0;
  while (source && filled < length) {
    uint32_t count = 0;
    if (uint32_t failure = source->Read(buffer + filled, length - filled, &count)) {
      ERRAdd(CTransferFileError(kSource, 182, 4, failure, file->GetPath()));
      return false;
    }
    if (count == 0) break;
    filled += count;
  }
  if (filled < length) std::memset(buffer + filled, 0, length - filled);
  return true;
}

void CTransferWriteFileItem::BeginFileMode(PFile* target, uint64_t position, uint64_t limit) {
  m_target = target;
  m_writePosition = m_endMark = position;
  m_sizeLimit = limit;
  m_targetFailed = m_limitReached = 0;
  m_fileMode = 1;
  // The caller's position is where the data goes, whatever the file's own position.
  if (target->Seek(kSeekBegin, static_cast<int64_t>(position)) != 0) {
    ERRAdd(CTransferFileError(kSource, 220, -14, target->GetLastError(), L""));
    m_targetFailed = 1;
  }
}

void CTransferWriteFileItem::EndFileMode() {
  m_fileMode = 0;
  m_writePosition = 0;
}

// Claims the extent's room in the target; false when the item stays out of it.
bool CTransferWriteFileItem::CopiesIntoTarget(CFileItem* item, uint64_t bytes) {
  if (!item->QueryCopy() || m_targetFailed) return false;
  // The target holds user data only, also when the stream carries 2336-byte bodies.
  const uint64_t sectorBytes = (bytes + kUserBytes - 1) / kUserBytes * kUserBytes;
  if (m_sizeLimit && m_writePosition + sectorBytes > m_sizeLimit) {
    m_limitReached = 1;
    m_targetFailed = 1;
    return false;
  }
  m_writePosition += sectorBytes;
  return true;
}

bool CTransferWriteFileItem::SkipInFileMode(uint64_t bytes) {
  m_currentSector += static_cast<uint32_t>((bytes + kUserBytes - 1) / kUserBytes);
  return !(m_progress && m_progress->SetProgress(m_currentSector - m_firstSector, m_trackLength));
}

bool CTransferWriteFileItem::WriteBytes(const uint8_t* buffer, uint32_t bytes, bool intoTarget) {
  if (intoTarget) {
    uint32_t written = 0;
    const uint32_t failure = m_target->Write(buffer, bytes, &written);
    if (failure != 0 || written != bytes) {
      ERRAdd(CTransferFileError(kSource, 220, -14, failure, L""));
      m_targetFailed = 1;
      return false;
    }
  }
  return WriteSectorData(buffer, bytes, 0) == 0;
}

bool CTransferWriteFileItem::WriteFileData(CFileItem* item, uint32_t extent, uint64_t bytes) {
  if (!m_xaFlag) m_subHeaderMap.reset();
  m_zeroSubHeader = 0;
  const bool intoTarget = m_fileMode && CopiesIntoTarget(item, bytes);
  if (m_fileMode && !intoTarget) return SkipInFileMode(bytes);
  std::unique_ptr<PFile> source(OpenSource(item, extent, bytes));
  if (!source) {
    if (intoTarget) m_targetFailed = 1;
    ERRAdd(CTransferFileError(kSource, 140, 3, 0, item->GetSourcePath()));
    return false;
  }
  bool succeeded = true;
  uint64_t remaining = bytes;
  const uint32_t chunkSectors = kChunkBytes / kUserBytes;
  while (remaining > 0 && succeeded) {
    const auto sectors = static_cast<uint32_t>(std::min<uint64_t>((remaining + kUserBytes - 1) / kUserBytes, chunkSectors));
    const uint32_t length = sectors * kUserBytes;
    succeeded = ReadSource(source.get(), m_chunk.data(), length, source.get(), item) &&
                WriteBytes(m_chunk.data(), length, intoTarget);
    remaining -= std::min<uint64_t>(remaining, length);
  }
  if (uint32_t failure = source->Close(); failure != 0 && succeeded) {
    ERRAdd(CTransferFileError(kSource, 140, 3, failure, source->GetPath()));
    succeeded = false;
  }
  if (succeeded && intoTarget && !m_targetFailed) m_endMark = m_writePosition;
  return succeeded;
}

bool CTransferWriteFileItem::WriteZeroSectors(uint64_t sectors) {
  const uint32_t chunkSectors = kChunkBytes / kUserBytes;
  std::memset(m_chunk.data(), 0, kChunkBytes);
  for (uint64_t done = 0; done < sectors;) {
    const auto step = static_cast<uint32_t>(std::min<uint64_t>(sectors - done, chunkSectors));
    if (!WriteBytes(m_chunk.data(), step * kUserBytes, false)) return false;
    done += step;
  }
  return true;
}

bool CTransferWriteFileItem::CopySectors(PFile* source, CFileItem* item, uint32_t sectors) {
  const uint32_t chunkSectors = kChunkBytes / kUserBytes;
  for (uint32_t done = 0; done < sectors;) {
    const uint32_t step = std::min(sectors - done, chunkSectors);
    if (!ReadSource(source, m_chunk.data(), step * kUserBytes, source, item) ||
        !WriteBytes(m_chunk.data(), step * kUserBytes, false)) {
      return false;
    }
    done += step;
  }
  return true;
}

bool CTransferWriteFileItem::WriteInterleaveGroup(const CInterleaveGroup& group) {
  const std::vector<CFileItem*>& members = group.GetMembers();
  const uint32_t groupStart = m_currentSector;
  const uint64_t span = group.GetSpan();
  if (m_fileMode) {
    // The target holds file data, not the image: no gaps go there.
    for (CFileItem* member : members) {
      if (!WriteFileData(member, kData, static_cast<uint64_t>(std::max<int64_t>(member->GetDataSize(), 0)))) return false;
    }
    m_currentSector = groupStart;
    return SkipInFileMode(span * kUserBytes);
  }
  if (!m_xaFlag) m_subHeaderMap.reset();
  m_zeroSubHeader = 0;
  std::vector<std::unique_ptr<PFile>> sources;
  for (CFileItem* member : members) {
    sources.emplace_back(OpenSource(member, kData, static_cast<uint64_t>(member->GetDataSize())));
    if (!sources.back()) {
      ERRAdd(CTransferFileError(kSource, 140, 3, 0, member->GetSourcePath()));
      return false;
    }
  }
  bool succeeded = true;
  for (const CInterleaveGroup::Run& run : group.GetRuns()) {
    succeeded = WriteZeroSectors(groupStart + uint64_t{run.start} - m_currentSector) &&
                CopySectors(sources[run.member].get(), members[run.member], run.sectors);
    if (!succeeded) break;
  }
  for (const std::unique_ptr<PFile>& source : sources) {
    if (uint32_t failure = source->Close(); failure != 0 && succeeded) {
      ERRAdd(CTransferFileError(kSource, 140, 3, failure, source->GetPath()));
      succeeded = false;
    }
  }
  return succeeded;
}
