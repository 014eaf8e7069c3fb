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
// The system's code for reading past a file's end.
constexpr uint32_t kErrorHandleEof = 38;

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

PFile* CTransferWriteFileItem::OpenSource(CFileItem* item, uint32_t extent, bool form2) {
  PFile* file = extent == kReservedArea ? item->OpenReserved() : extent == kData ? item->OpenData() : nullptr;
  if (!file || extent != kData) return file;
  // A file that changed since the layout: its data no longer fills the planned extent exactly.
  // Form 2 data is kept as whole 2336-byte sectors, each counted as 2048 bytes in the item's size.
  const int64_t planned = item->GetDataSize();
  const uint64_t expected = form2 ? (static_cast<uint64_t>(planned) + kUserBytes - 1) / kUserBytes * kBodyBytes
                                  : static_cast<uint64_t>(planned);
  uint64_t size = 0;
  if (file->GetSize(&size) == 0 && size < (uint64_t{1} << 63) && size != expected) {
    ERRAdd(CTransferFileError(kSource, 97, -65, 0, file->GetPath()));
  }
  return file;
}

bool CTransferWriteFileItem::ReadSource(PFile* source, uint8_t* buffer, uint32_t length, uint32_t* filled,
                                        const wchar_t* name) {
  *filled = 0;
  while (*filled < length) {
    uint32_t count = 0;
    if (uint32_t failure = source->Read(buffer + *filled, length - *filled, &count)) {
      ERRAdd(CTransferFileError(kSource, 182, 4, failure, name));
      return false;
    }
    if (count == 0) break;
    *filled += count;
  }
  if (*filled < length) std::memset(buffer + *filled, 0, length - *filled);
  return true;
}

void CTransferWriteFileItem::SetTargetFile(PFile* target) {
  if (target != m_cacheTarget || !target) ForgetKeptData();
  m_cacheTarget = m_target = target;
}

void CTransferWriteFileItem::BeginFileMode(PFile* target, uint64_t position, uint64_t limit) {
  // Data kept in another file, from another start, or cut off since, is not where this run would
  // look for it.
  uint64_t size = 0;
  if (target != m_cacheTarget || position != m_targetStart || target->GetSize(&size) != 0 || size < m_endMark) {
    m_keepData = 0;
  }
  m_target = target;
  m_targetStart = m_writePosition = position;
  if (!m_keepData) m_endMark = position;
  m_sizeLimit = limit;
  m_targetFailed = m_limitReached = 0;
  m_fileMode = 1;
}

// Only the file the owner named as the cache is kept, and read from, after the run: any other
// target may be gone by the next one.
void CTransferWriteFileItem::EndFileMode() {
  m_fileMode = 0;
  if (m_target != m_cacheTarget) {
    m_target = m_cacheTarget;
    ForgetKeptData();
  } else {
    m_keepData = m_target && !TargetFailed() ? 1 : 0;
  }
  m_writePosition = m_targetStart;
}

// Claims the extent's room in the target for an item that may be copied there. The target holds
// user data only, also when the stream carries 2336-byte bodies, so Form 2 data stays out of it.
CTransferWriteFileItem::Route CTransferWriteFileItem::RouteOf(CFileItem* item, uint64_t bytes, bool form2) {
  Route route;
  const bool copyable = item->QueryCopy() && !form2 && m_target;
  if (!copyable) {
    route.skip = m_fileMode != 0;
    return route;
  }
  const uint64_t sectorBytes = (bytes + kUserBytes - 1) / kUserBytes * kUserBytes;
  route.targetPosition = m_writePosition;
  m_writePosition += sectorBytes;
  route.kept = m_keepData && m_writePosition <= m_endMark;
  if (!m_fileMode) return route;
  if (route.kept || m_targetFailed) {
    route.skip = true;
  } else if (m_sizeLimit && m_writePosition > m_sizeLimit) {
    // Full: this item and every later one stay out, so that the target ends at a whole item.
    m_limitReached = 1;
    m_targetFailed = 1;
    route.skip = true;
  } else {
    route.intoTarget = true;
  }
  return route;
}

bool CTransferWriteFileItem::SkipSectorsOf(uint64_t bytes) {
  m_currentSector += static_cast<uint32_t>((bytes + kUserBytes - 1) / kUserBytes);
  return !(m_progress && m_progress->SetProgress(m_currentSector - m_firstSector, m_trackLength));
}

bool CTransferWriteFileItem::WriteBytes(const uint8_t* buffer, uint32_t bytes, bool intoTarget, int form) {
  if (intoTarget) {
    uint32_t written = 0;
    const uint32_t failure = m_target->Write(buffer, bytes, &written);
    if (failure != 0 || written != bytes) {
      ERRAdd(CTransferFileError(kSource, 220, -14, failure, L""));
      m_targetFailed = 1;
      return false;
    }
  }
  return WriteSectorData(buffer, bytes, form) == 0;
}

// bytes: the extent in 2048-byte sectors; dataBytes: how much of it the source must have.
bool CTransferWriteFileItem::CopyData(PFile* source, const wchar_t* name, uint64_t bytes, uint64_t dataBytes,
                                      const Route& route, bool form2) {
  const uint32_t sourceSector = form2 ? kBodyBytes : kUserBytes;
  const uint32_t chunkSectors = kChunkBytes / (m_xaFlag ? kBodyBytes : kUserBytes);
  uint64_t remaining = bytes;
  uint64_t read = 0;
  while (remaining > 0) {
    const auto sectors = static_cast<uint32_t>(std::min<uint64_t>((remaining + kUserBytes - 1) / kUserBytes, chunkSectors));
    const uint32_t length = sectors * sourceSector;
    uint32_t filled = 0;
    if (!ReadSource(source, m_chunk.data(), length, &filled, name)) return false;
    read += filled;
    if (filled < length && read < dataBytes) {
      // Zeros in place of data the file no longer has would make a good-looking broken image.
      if (route.kept) m_keepData = 0;
      ERRAdd(CTransferFileError(kSource, 194, -13, kErrorHandleEof, name));
      return false;
    }
    if (!WriteBytes(m_chunk.data(), length, route.intoTarget, form2 ? 1 : 0)) return false;
    remaining -= std::min<uint64_t>(remaining, uint64_t{sectors} * kUserBytes);
  }
  return true;
}

bool CTransferWriteFileItem::WriteFileData(CFileItem* item, uint32_t extent, uint64_t bytes) {
  if (!m_xaFlag) m_subHeaderMap.reset();
  m_zeroSubHeader = 0;
  const bool form2 = extent == kData && item->IsForm2Data();
  if (form2 && !m_xaFlag) {
    ERRAdd(CTransferFileError(kSource, __LINE__, -13, 0, item->GetSourcePath()));
    return false;
  }
  const Route route = RouteOf(item, bytes, form2);
  if (route.skip) return SkipSectorsOf(bytes);
  const uint64_t planned = extent == kData ? static_cast<uint64_t>(std::max<int64_t>(item->GetDataSize(), 0))
                                           : item->GetReservedSize();
  const uint64_t dataBytes = form2 ? (planned + kUserBytes - 1) / kUserBytes * kBodyBytes : std::min(planned, bytes);
  if (route.kept) {
    const wchar_t* name = item->GetSourcePath();
    if (m_target->Seek(kSeekBegin, static_cast<int64_t>(route.targetPosition)) != 0) {
      ERRAdd(CTransferFileError(kSource, 182, 4, m_target->GetLastError(), name));
      return false;
    }
    return CopyData(m_target, name, bytes, dataBytes, route, false);
  }
  if (route.intoTarget && m_target->Seek(kSeekBegin, static_cast<int64_t>(route.targetPosition)) != 0) {
    ERRAdd(CTransferFileError(kSource, 220, -14, m_target->GetLastError(), L""));
    m_targetFailed = 1;
    return false;
  }
  std::unique_ptr<PFile> source(OpenSource(item, extent, form2));
  if (!source) {
    if (m_fileMode) m_targetFailed = 1;
    const wchar_t* name = item->GetSourcePath();
    ERRAdd(CTransferFileError(kSource, 140, 3, 0, name ? name : item->GetName()));
    return false;
  }
  // The source keeps its path until it is destroyed.
  const wchar_t* name = source->GetPath();
  bool succeeded = CopyData(source.get(), name, bytes, dataBytes, route, form2);
  if (uint32_t failure = source->Close(); failure != 0 && succeeded) {
    ERRAdd(CTransferFileError(kSource, 140, 3, failure, name));
    succeeded = false;
  }
  if (succeeded && route.intoTarget && !m_targetFailed) m_endMark = std::max(m_endMark, m_writePosition);
  return succeeded;
}

bool CTransferWriteFileItem::WriteZeroSectors(uint64_t sectors) {
  const uint32_t chunkSectors = kChunkBytes / kUserBytes;
  std::memset(m_chunk.data(), 0, kChunkBytes);
  for (uint64_t done = 0; done < sectors;) {
    const auto step = static_cast<uint32_t>(std::min<uint64_t>(sectors - done, chunkSectors));
    if (!WriteBytes(m_chunk.data(), step * kUserBytes, false, 0)) return false;
    done += step;
  }
  return true;
}

// dataLeft: how much of the member's data the source must still have.
bool CTransferWriteFileItem::CopySectors(PFile* source, const wchar_t* name, uint32_t sectors, uint64_t* dataLeft) {
  const uint32_t chunkSectors = kChunkBytes / kUserBytes;
  for (uint32_t done = 0; done < sectors;) {
    const uint32_t step = std::min(sectors - done, chunkSectors);
    const uint32_t length = step * kUserBytes;
    uint32_t filled = 0;
    if (!ReadSource(source, m_chunk.data(), length, &filled, name)) return false;
    if (filled < std::min<uint64_t>(length, *dataLeft)) {
      ERRAdd(CTransferFileError(kSource, 194, -13, kErrorHandleEof, name));
      return false;
    }
    *dataLeft -= std::min<uint64_t>(*dataLeft, filled);
    if (!WriteBytes(m_chunk.data(), length, false, 0)) return false;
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
    return SkipSectorsOf(span * kUserBytes);
  }
  if (!m_xaFlag) m_subHeaderMap.reset();
  m_zeroSubHeader = 0;
  std::vector<std::unique_ptr<PFile>> sources;
  std::vector<uint64_t> dataLeft;
  for (CFileItem* member : members) {
    const auto size = static_cast<uint64_t>(std::max<int64_t>(member->GetDataSize(), 0));
    // The members hold their room in the target as in file mode, so later items find their kept
    // data where file mode put it; the group itself is read from the members' own files.
    RouteOf(member, size, false);
    sources.emplace_back(OpenSource(member, kData, false));
    dataLeft.push_back(size);
    if (!sources.back()) {
      ERRAdd(CTransferFileError(kSource, 140, 3, 0, member->GetSourcePath()));
      return false;
    }
  }
  bool succeeded = true;
  for (const CInterleaveGroup::Run& run : group.GetRuns()) {
    succeeded = WriteZeroSectors(groupStart + uint64_t{run.start} - m_currentSector) &&
                CopySectors(sources[run.member].get(), sources[run.member]->GetPath(), run.sectors,
                            &dataLeft[run.member]);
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
