/*
 * Carries reads and writes of any byte range over to whole-sector disk transfers. Read and Write
 * check mode and arguments, then take the cached or the direct path; the cached one uses the same
 * sector helpers underneath. Reopen gets a handle on demand, so a file closed by Clone or Truncate
 * comes back at its next transfer. The paths share m_logicalPosition and m_logicalSize, which
 * count the caller's bytes and not the sectors on disk. Sector writes can leave the disk file too
 * long, so Close flushes and then sets its length before the handle goes.
 */
#include "portable/CPortableUnBufWinPFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/SystemError.h"

namespace {

constexpr const wchar_t* kReportSourceName = L"CPortableUnBufWinPFile.cpp";
constexpr uint32_t kReadFlags = platform::kFileFlagNoBuffering |
                                platform::kFileFlagSequentialScan | platform::kFileAttributeNormal;
constexpr uint32_t kWriteFlags = platform::kFileFlagNoBuffering | platform::kFileFlagRandomAccess |
                                 platform::kFileAttributeNormal;
// Added to either set above. With the reparse flag, a link found at the path is opened itself and
// not followed.
constexpr uint32_t kPrivateFlags =
    platform::kFileAttributeTemporary | platform::kFileFlagOpenReparsePoint;

}  // namespace

CPortableUnBufWinPFile::CPortableUnBufWinPFile(const wchar_t* path, uint32_t openMode,
                                               uint32_t flags, IPortableFileErrorSink* sink)
    : CPortableBaseWinPFile(path, openMode, sink), m_flags(flags) {
  m_pageSize = platform::GetPageSize();
  // Rounded to whole pages because std::aligned_alloc is asked for this size at page alignment:
  // 131072 with 4096-byte pages stays 131072, and a page larger than that becomes the unit itself.
  m_transferUnit = m_pageSize > kTransferUnit ? m_pageSize : kTransferUnit / m_pageSize * m_pageSize;
  // The stored mode is taken as new, so that this first open happens.
  m_openMode = 0;
  // A failed open is not thrown; its code stays in m_lastError.
  Open(openMode);
}

// The base destructor can no longer reach this class's Close, so the flush and the cut have to
// happen here. Their failure goes unanswered; callers who need it call Close themselves.
CPortableUnBufWinPFile::~CPortableUnBufWinPFile() { Close(); }

uint32_t CPortableUnBufWinPFile::Open(uint32_t openMode) {
  // Asking for the mode that is already open changes nothing, the position included.
  if (openMode == m_openMode && IsOpen()) return 0;
  // Close decides by the old mode whether to cut the file, so it runs before the new mode is
  // stored.
  Close();
  m_openMode = openMode;
  m_logicalPosition = 0;
  m_lastError = 0;
  m_cacheDirty = false;
  m_cachePosition = 0;
  m_cachedCount = 0;
  return Reopen();
}

// Paths that need a handle call this freely, as it does nothing on an open file. m_made and
// m_sizeKnown outlast a close, so a reopened file is neither emptied nor measured again.
uint32_t CPortableUnBufWinPFile::Reopen() {
  if (IsOpen()) return 0;
  if (!IsKnownMode()) {
    m_lastError = platform::kErrorAccessDenied;
    return m_lastError;
  }
  uint32_t access = platform::kGenericRead;
  uint32_t share = platform::kFileShareRead;
  uint32_t disposition = platform::kOpenExisting;
  uint32_t attributes = kReadFlags;
  bool makes = false;
  if (IsWritable()) {
    access |= platform::kGenericWrite;
    // A writer shares the file with nobody, while readers let other readers in.
    share = platform::kFileShareNone;
    attributes = kWriteFlags;
    disposition = platform::kOpenAlways;
    // Only the first writable open may empty the file or insist on a new one. Later ones keep
    // kOpenAlways, so in write mode too the bytes written before a CloseBeforeClone survive.
    if (!m_made) {
      makes = true;
      if (m_flags & kFlagPrivateNew) {
        disposition = platform::kCreateNew;
      } else if (m_openMode == kWinOpenWrite) {
        // Write mode gives an empty file, as for every portable file.
        disposition = platform::kCreateAlways;
      }
    }
  }
  if (m_flags & kFlagPrivateNew) attributes |= kPrivateFlags;
  m_handle = platform::CreateFileW(m_path.c_str(), access, share, disposition, attributes);
  if (!IsOpen()) {
    return StoreUnbufferedError(IsWritable() ? kLineOpenForWriting : kLineOpenForReading);
  }
  if (makes) m_made = true;
  m_lastError = 0;
  // 512 holds for a buffered handle and for one whose alignment is unknown. The unknown case is
  // reported to the sink but does not fail the open.
  m_sectorSize = 512;
  if (platform::IsUnbufferedHandle(m_handle)) {
    uint32_t alignment = platform::GetUnbufferedAlignment(m_handle);
    if (alignment) {
      m_sectorSize = alignment;
    } else if (m_sink) {
      m_sink->Report(kReportSourceName, kLineSectorQuery, platform::kErrorNotSupported,
                     m_path.c_str());
    }
  }
  // Keeps the unit a whole number of sectors, and at least one, so that a full buffer is a valid
  // transfer and a length rounded up to sectors still fits in it.
  m_transferUnit = std::max(m_transferUnit / m_sectorSize * m_sectorSize, m_sectorSize);
  if (!m_sizeKnown) {
    uint64_t size = 0;
    if (!platform::GetFileSizeEx(m_handle, &size)) return StoreUnbufferedError(kLineOpenForReading);
    m_logicalSize = size;
    m_sizeKnown = true;
  }
  return 0;
}

PFile* CPortableUnBufWinPFile::Clone() {
  uint64_t position = m_logicalPosition;
  // Closing first brings the disk file to its logical size, which is what the clone measures when
  // it opens. This object stays closed until it next needs the handle.
  CloseBeforeClone();
  try {
    // Mode 0 comes first so that m_made is in place before Open gets the real mode. With a null
    // sink the clone reports its failures only through its answers.
    auto* clone = new CPortableUnBufWinPFile(m_path.c_str(), 0, m_flags, nullptr);
    // The clone opens what this object made; it must neither empty nor recreate it.
    clone->m_made = m_made;
    clone->Open(m_openMode);
    // Open sets the position to 0, so it is restored only now.
    clone->m_logicalPosition = position;
    return clone;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

uint32_t CPortableUnBufWinPFile::Write(const void* buffer, uint32_t length, uint32_t* written) {
  if (!IsKnownMode()) return m_lastError ? m_lastError : platform::kErrorAccessDenied;
  if (!IsWritable() || !buffer || !written) return kFileErrorUnsupported;
  *written = 0;
  if (length == 0) return 0;
  if (m_flags & kFlagCachedTransfers) return WriteCached(buffer, length, written);
  return WriteDirect(buffer, length, written);
}

uint32_t CPortableUnBufWinPFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!IsKnownMode()) return m_lastError ? m_lastError : platform::kErrorAccessDenied;
  if (!IsReadable() || !buffer || !read) return kFileErrorUnsupported;
  *read = 0;
  // Unwritten cached bytes go to the disk first; their failure is this read's answer.
  uint32_t answer = FlushCache();
  if (answer == 0) answer = Reopen();
  if (answer == 0) {
    // A position at or past the end leaves nothing to read, which is not an error. With size 1000,
    // position 900 and length 300, 100 bytes are read and the other 200 are zeroed below.
    uint64_t available = m_logicalPosition < m_logicalSize ? m_logicalSize - m_logicalPosition : 0;
    uint32_t wanted = static_cast<uint32_t>(std::min<uint64_t>(length, available));
    if (wanted > 0) {
      answer = m_flags & kFlagCachedTransfers ? ReadCached(buffer, wanted, read)
                                               : ReadDirect(buffer, wanted, read);
    }
  }
  // Whatever the read did not fill reads as zeros; clearing only that part spares a pass over
  // every buffer that a read fills whole.
  std::memset(static_cast<unsigned char*>(buffer) + *read, 0, length - *read);
  return answer;
}

uint32_t CPortableUnBufWinPFile::GetPosition(uint64_t* position) {
  if (!position) return kFileErrorUnsupported;
  *position = m_logicalPosition;
  return 0;
}

uint32_t CPortableUnBufWinPFile::Seek(uint32_t origin, int64_t offset) {
  // kSeekEnd needs the logical size, which is unknown before the first open.
  uint32_t opened = Reopen();
  if (opened != 0) return opened;
  if (uint32_t flushed = FlushCache()) return flushed;
  int64_t base;
  // A target past the end is accepted; the file grows only at a later write or Truncate. With size
  // 1000, kSeekEnd and -1200 are refused and the position stays where it was.
  switch (origin) {
    case kSeekNone: return 0;
    case kSeekBegin: base = 0; break;
    case kSeekEnd: base = static_cast<int64_t>(m_logicalSize); break;
    case kSeekCurrent: base = static_cast<int64_t>(m_logicalPosition); break;
    default: return platform::kErrorInvalidFunction;
  }
  // A target before the start would wrap to an enormous unsigned position.
  if (offset < 0 && -offset > base) return platform::kErrorNegativeSeek;
  m_logicalPosition = static_cast<uint64_t>(base + offset);
  return 0;
}

uint32_t CPortableUnBufWinPFile::Close() {
  if (!IsOpen()) return 0;
  // The flush needs the open handle and writes whole sectors, so it comes before the cut. 1000
  // logical bytes in 512-byte sectors take 1024 on disk and are cut back to 1000. The first
  // failure is the one answered, but the closing goes on.
  uint32_t result = FlushCache();
  if (IsWritable()) {
    uint64_t onDisk = 0;
    bool cut = platform::GetFileSizeEx(m_handle, &onDisk) &&
               (onDisk == m_logicalSize || platform::SetFileSize(m_handle, m_logicalSize));
    if (!cut) {
      m_lastError = platform::GetLastError();
      if (result == 0) result = m_lastError;
    }
  }
  m_logicalPosition = 0;
  // The next open may settle on another sector size and transfer unit, so buffers sized for this
  // one are not carried over.
  m_buffer.reset();
  m_cache.reset();
  m_cacheDirty = false;
  m_cachedCount = 0;
  // The descriptor is gone either way; its failure is a report about the file's data, answered
  // unless the cut failed first.
  if (!platform::CloseHandle(m_handle)) {
    uint32_t error = StoreUnbufferedError(kLineCloseHandle);
    if (result == 0) result = error;
  }
  m_handle = platform::kInvalidFileHandle;
  return result;
}

uint32_t CPortableUnBufWinPFile::GetSize(uint64_t* size) {
  if (!size) return 0;
  // Once measured, the size is answered without a handle, even while the file is closed.
  if (!m_sizeKnown) {
    uint32_t opened = Reopen();
    if (opened != 0) return opened;
  }
  *size = m_logicalSize;
  return 0;
}

uint32_t CPortableUnBufWinPFile::Truncate() {
  if (!IsWritable()) return IsKnownMode() ? kFileErrorUnsupported : m_lastError;
  // A closed file has to be opened first: Close does nothing without a handle, so the new size
  // would not reach the disk.
  uint32_t opened = Reopen();
  if (opened != 0) return opened;
  // Cached bytes are written first, so that they cannot lengthen the file again afterwards.
  if (uint32_t flushed = FlushCache()) return flushed;
  // The close that follows applies this size: a position below the end shortens the file, one past
  // it lengthens the file.
  m_logicalSize = m_logicalPosition;
  return CloseBeforeClone();
}

uint32_t CPortableUnBufWinPFile::CloseBeforeClone() {
  // Close sets the position to 0, so it is saved around the call.
  uint64_t position = m_logicalPosition;
  uint32_t answer = Close();
  m_logicalPosition = position;
  return answer;
}

bool CPortableUnBufWinPFile::AcquireBuffer() {
  if (m_buffer) return true;
  // Allocated at first use and kept until Close. After a failed allocation the pointer stays null,
  // so the next call tries again.
  void* block = std::aligned_alloc(m_pageSize, m_transferUnit);
  m_buffer.reset(static_cast<unsigned char*>(block));
  return block != nullptr;
}

bool CPortableUnBufWinPFile::AcquireCache() {
  if (m_cache) return true;
  void* block = std::aligned_alloc(m_pageSize, m_transferUnit);
  m_cache.reset(static_cast<unsigned char*>(block));
  return block != nullptr;
}

uint32_t CPortableUnBufWinPFile::FlushCache() {
  // A clean run loaded by a read is left in place, so later reads can still use it.
  if (!IsWritable() || !m_cacheDirty || m_cachedCount == 0) return 0;
  uint64_t position = m_logicalPosition;
  // WriteDirect writes at m_logicalPosition and moves it, so the cached run borrows that field and
  // the caller's position is put back, on failure too.
  m_logicalPosition = m_cachePosition;
  uint32_t written = 0;
  uint32_t answer = WriteDirect(m_cache.get(), m_cachedCount, &written);
  m_logicalPosition = position;
  if (answer == 0) {
    m_cacheDirty = false;
    m_cachedCount = 0;
  }
  return answer;
}

uint32_t CPortableUnBufWinPFile::WriteCached(const void* buffer, uint32_t length,
                                             uint32_t* written) {
  if (!IsWritable() || !buffer || !written) return kFileErrorUnsupported;
  if (!AcquireCache()) return kFileErrorUnsupported;
  const auto* source = static_cast<const unsigned char*>(buffer);
  uint32_t rest = length;
  while (rest > 0) {
    // The cache holds one run of bytes: a write elsewhere starts a new one.
    if (m_cachedCount != 0 && m_logicalPosition != m_cachePosition + m_cachedCount) {
      if (uint32_t answer = FlushCache()) return answer;
      // FlushCache does not empty a clean run left by a read, so the count is cleared here as
      // well.
      m_cachedCount = 0;
    }
    if (m_cachedCount == 0) m_cachePosition = m_logicalPosition;
    uint32_t piece = std::min(m_transferUnit - m_cachedCount, rest);
    std::memcpy(m_cache.get() + m_cachedCount, source, piece);
    m_cacheDirty = true;
    m_cachedCount += piece;
    AdvanceWritten(piece, written);
    source += piece;
    rest -= piece;
    // These bytes were already counted in written. If the flush fails they stay cached for the
    // next attempt.
    if (m_cachedCount == m_transferUnit) {
      if (uint32_t answer = FlushCache()) return answer;
    }
  }
  return 0;
}

uint32_t CPortableUnBufWinPFile::LoadCache() {
  // The position must lie below the logical size, as Read's limit ensures. With 512-byte sectors,
  // position 700 and size 1000, the load starts at 512, wants 488 bytes, reads a full 512 and
  // counts only 488 as cached, so bytes past the logical end are never served.
  uint64_t aligned = m_logicalPosition / m_sectorSize * m_sectorSize;
  uint64_t wanted = std::min<uint64_t>(m_logicalSize - aligned, m_transferUnit);
  uint32_t sectors = static_cast<uint32_t>((wanted + m_sectorSize - 1) / m_sectorSize * m_sectorSize);
  uint32_t got = 0;
  // Emptied first, so that a failed read cannot leave new bytes filed under the old position.
  m_cachedCount = 0;
  if (uint32_t answer = ReadSectors(m_cache.get(), sectors, aligned, &got, kLineReadBody)) {
    return answer;
  }
  std::memset(m_cache.get() + got, 0, sectors - got);
  m_cachePosition = aligned;
  m_cachedCount = static_cast<uint32_t>(wanted);
  return 0;
}

uint32_t CPortableUnBufWinPFile::ReadCached(void* buffer, uint32_t length, uint32_t* read) {
  if (!IsReadable() || !buffer || !read) return kFileErrorUnsupported;
  if (!AcquireCache()) return kFileErrorUnsupported;
  auto* destination = static_cast<unsigned char*>(buffer);
  uint32_t rest = length;
  while (rest > 0) {
    bool inCache = m_cachedCount != 0 && m_logicalPosition >= m_cachePosition &&
                   m_logicalPosition < m_cachePosition + m_cachedCount;
    if (!inCache) {
      // Loading overwrites the cache, so unwritten bytes must go out first.
      if (uint32_t answer = FlushCache()) return answer;
      if (uint32_t answer = LoadCache()) return answer;
      if (m_cachedCount == 0) break;
    }
    uint64_t offset = m_logicalPosition - m_cachePosition;
    uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(m_cachedCount - offset, rest));
    std::memcpy(destination, m_cache.get() + offset, piece);
    destination += piece;
    *read += piece;
    m_logicalPosition += piece;
    rest -= piece;
  }
  return 0;
}

bool CPortableUnBufWinPFile::IsAligned(const void* memory) const {
  // Pages satisfy every memory alignment that direct transfers ask for.
  return reinterpret_cast<uintptr_t>(memory) % m_pageSize == 0;
}

uint32_t CPortableUnBufWinPFile::StoreUnbufferedError(int line) {
  // Taken before the sink runs, since its work could change the system's last error.
  m_lastError = platform::GetLastError();
  if (m_sink) m_sink->Report(kReportSourceName, line, m_lastError, m_path.c_str());
  return m_lastError;
}

uint32_t CPortableUnBufWinPFile::ReadSector(uint64_t offset, int line) {
  uint32_t got = 0;
  uint32_t answer = ReadSectors(m_buffer.get(), m_sectorSize, offset, &got, line);
  // A sector that is not on disk yet starts as zeros, never as an earlier transfer's bytes.
  std::memset(m_buffer.get() + got, 0, m_sectorSize - got);
  return answer;
}

// Getting fewer bytes than asked is not an error here; callers zero the part beyond got.
uint32_t CPortableUnBufWinPFile::ReadSectors(unsigned char* destination, uint32_t length,
                                             uint64_t offset, uint32_t* got, int line) {
  *got = 0;
  m_lastError = 0;
  if (!platform::ReadFileAt(m_handle, destination, length, offset, got)) {
    return StoreUnbufferedError(line);
  }
  return 0;
}

uint32_t CPortableUnBufWinPFile::WriteSectors(const unsigned char* source, uint32_t length,
                                              uint64_t offset, int line) {
  uint32_t put = 0;
  m_lastError = 0;
  if (!platform::WriteFileAt(m_handle, source, length, offset, &put)) {
    return StoreUnbufferedError(line);
  }
  return 0;
}

void CPortableUnBufWinPFile::AdvanceWritten(uint32_t bytes, uint32_t* written) {
  *written += bytes;
  m_logicalPosition += bytes;
  // Overwriting inside the file leaves its size alone: with size 1000, 50 bytes at 900 keep 1000,
  // while 200 bytes make it 1100.
  m_logicalSize = std::max(m_logicalSize, m_logicalPosition);
}

// Splits the range into a partial head sector, whole sectors and a partial tail. With 512-byte
// sectors, 2000 bytes at 700 become 324 bytes merged into the sector at 512, 1536 bytes written as
// three sectors at 1024, and 140 bytes merged into the sector at 2560. The position ends at 2700,
// while the disk is written up to 3072. Each piece is counted only after its write succeeds.
uint32_t CPortableUnBufWinPFile::WriteDirect(const void* buffer, uint32_t length,
                                             uint32_t* written) {
  if (!IsWritable() || !buffer || !written) return kFileErrorUnsupported;
  uint32_t opened = Reopen();
  if (opened != 0) return opened;
  if (!AcquireBuffer()) return kFileErrorUnsupported;
  const auto* source = static_cast<const unsigned char*>(buffer);
  uint32_t rest = length;
  unsigned char* staging = m_buffer.get();
  uint32_t inSector = static_cast<uint32_t>(m_logicalPosition % m_sectorSize);
  if (inSector != 0) {
    uint64_t aligned = m_logicalPosition - inSector;
    uint32_t piece = std::min(rest, m_sectorSize - inSector);
    // The sector's other bytes have to be read first, or the write would replace them with
    // whatever staging held.
    if (uint32_t answer = ReadSector(aligned, kLineHeadRead)) return answer;
    std::memcpy(staging + inSector, source, piece);
    if (uint32_t answer = WriteSectors(staging, m_sectorSize, aligned, kLineHeadWrite)) {
      return answer;
    }
    AdvanceWritten(piece, written);
    source += piece;
    rest -= piece;
  }
  while (rest >= m_sectorSize) {
    // As many whole sectors as remain, up to the staging buffer's capacity of one transfer unit.
    uint32_t piece = std::min(rest / m_sectorSize * m_sectorSize, m_transferUnit);
    const unsigned char* from = source;
    // Aligned caller memory goes to the disk as it stands; only the rest is staged.
    if (!IsAligned(source)) {
      std::memcpy(staging, source, piece);
      from = staging;
    }
    if (uint32_t answer = WriteSectors(from, piece, m_logicalPosition, kLineBodyWrite)) {
      return answer;
    }
    AdvanceWritten(piece, written);
    source += piece;
    rest -= piece;
  }
  if (rest > 0) {
    if (uint32_t answer = ReadSector(m_logicalPosition, kLineTailRead)) return answer;
    std::memcpy(staging, source, rest);
    if (uint32_t answer = WriteSectors(staging, m_sectorSize, m_logicalPosition, kLineTailWrite)) {
      return answer;
    }
    AdvanceWritten(rest, written);
  }
  return 0;
}

uint32_t CPortableUnBufWinPFile::ReadDirect(void* buffer, uint32_t length, uint32_t* read) {
  if (!IsReadable() || !buffer || !read) return kFileErrorUnsupported;
  uint32_t opened = Reopen();
  if (opened != 0) return opened;
  if (!AcquireBuffer()) return kFileErrorUnsupported;
  auto* destination = static_cast<unsigned char*>(buffer);
  uint32_t rest = length;
  unsigned char* staging = m_buffer.get();
  // Runs after each finished piece, so after an error the count and the position agree on what was
  // delivered.
  auto advance = [&](uint32_t bytes) {
    *read += bytes;
    m_logicalPosition += bytes;
    destination += bytes;
    rest -= bytes;
  };
  uint32_t inSector = static_cast<uint32_t>(m_logicalPosition % m_sectorSize);
  if (inSector != 0) {
    uint32_t piece = std::min(rest, m_sectorSize - inSector);
    // At position 700 the sector at 512 is read and copying starts 188 bytes into it, for at most
    // 324 bytes.
    if (uint32_t answer = ReadSector(m_logicalPosition - inSector, kLineReadHead)) return answer;
    std::memcpy(destination, staging + inSector, piece);
    advance(piece);
  }
  while (rest >= m_sectorSize) {
    uint32_t piece = std::min(rest / m_sectorSize * m_sectorSize, m_transferUnit);
    // Page-aligned caller memory is filled straight from the disk, which saves the copy below.
    unsigned char* into = IsAligned(destination) ? destination : staging;
    uint32_t got = 0;
    if (uint32_t answer = ReadSectors(into, piece, m_logicalPosition, &got, kLineReadBody)) {
      return answer;
    }
    // The logical size may run ahead of the disk after a seek past the end: the gap is zeros.
    std::memset(into + got, 0, piece - got);
    if (into == staging) std::memcpy(destination, staging, piece);
    advance(piece);
  }
  if (rest > 0) {
    // The disk gives nothing smaller than a sector, so the last one goes through staging and only
    // the wanted bytes are copied, leaving the memory behind the caller's range untouched.
    if (uint32_t answer = ReadSector(m_logicalPosition, kLineReadTail)) return answer;
    std::memcpy(destination, staging, rest);
    advance(rest);
  }
  return 0;
}
