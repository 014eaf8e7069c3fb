/*
 * Gives buffered access to one disk file through the platform's Win32-style calls, opening it only
 * when needed. Open turns the mode into a fixed set of CreateFileW arguments. Read, Write, Seek
 * and GetPosition call it with the stored mode whenever no handle is open, so Close may come
 * between any two of them. The handle, the mode and m_lastError are shared by these methods. The
 * file position belongs to the handle, so a reopened file starts at 0 again.
 */
#include "portable/CPortableWinPFile.h"

#include <cstring>
#include <new>

#include "platform/SystemError.h"

namespace {

constexpr uint32_t kSequentialAttributes =
    platform::kFileAttributeNormal | platform::kFileFlagSequentialScan;
constexpr uint32_t kRandomAttributes =
    platform::kFileAttributeNormal | platform::kFileFlagRandomAccess;

struct OpenRule {
  uint32_t access;
  uint32_t shareMode;
  uint32_t disposition;
  uint32_t flagsAndAttributes;
};

const OpenRule* OpenRuleOf(uint32_t openMode) {
  static constexpr OpenRule kRead{platform::kGenericRead, platform::kFileShareRead,
                                  platform::kOpenExisting, kSequentialAttributes};
  // Creating always also empties an existing file, which is why Open swaps this disposition for
  // kOpenAlways once the object has emptied the file.
  static constexpr OpenRule kWrite{platform::kGenericWrite, platform::kFileShareNone,
                                   platform::kCreateAlways, kSequentialAttributes};
  // Keeps the content of an existing file and creates a missing one, so a reopen in this mode
  // needs no special case.
  static constexpr OpenRule kReadWrite{platform::kGenericRead | platform::kGenericWrite,
                                       platform::kFileShareNone, platform::kOpenAlways,
                                       kRandomAttributes};
  switch (openMode) {
    case kWinOpenRead: return &kRead;
    case kWinOpenWrite: return &kWrite;
    case kWinOpenReadWrite: return &kReadWrite;
    default: return nullptr;
  }
}

// PFile origins 1-3 in the order begin, end, current.
uint32_t MoveMethodOf(uint32_t origin) {
  switch (origin) {
    case kSeekBegin: return platform::kFileBegin;
    case kSeekEnd: return platform::kFileEnd;
    // Seek has already answered kSeekNone and everything above kSeekCurrent, so only kSeekCurrent
    // arrives here.
    default: return platform::kFileCurrent;
  }
}

}  // namespace

CPortableWinPFile::CPortableWinPFile(const wchar_t* path, uint32_t openMode,
                                     IPortableFileErrorSink* sink)
    : CPortableBaseWinPFile(path, openMode, sink) {}

CPortableWinPFile::~CPortableWinPFile() { Close(); }

PFile* CPortableWinPFile::Clone() {
  try {
    auto* clone = new CPortableWinPFile(m_path.c_str(), m_openMode, nullptr);
    // A clone that emptied the file again would throw away what this object has written.
    clone->m_emptiedForWriting = m_emptiedForWriting;
    return clone;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

uint32_t CPortableWinPFile::Open(uint32_t openMode) {
  // Asking again for the mode that is already open keeps the handle and its position; any other
  // call closes first and loses the position.
  if (openMode == m_openMode && IsOpen()) return 0;
  Close();
  // Stored before the outcome is known: after a failed open, the next transfer tries again with
  // this mode.
  m_openMode = openMode;
  m_lastError = 0;
  const OpenRule* rule = OpenRuleOf(openMode);
  if (!rule) {
    m_lastError = platform::kErrorAccessDenied;
    return m_lastError;
  }
  uint32_t disposition = rule->disposition;
  if (openMode == kWinOpenWrite && m_emptiedForWriting) disposition = platform::kOpenAlways;
  m_handle = platform::CreateFileW(m_path.c_str(), rule->access, rule->shareMode, disposition,
                                   rule->flagsAndAttributes);
  if (!IsOpen()) {
    // Indexed by the mode, so the three modes must stay consecutive from kWinOpenRead and in this
    // order; unknown modes have already returned above.
    static constexpr ReportLine kLines[] = {kLineOpenRead, kLineOpenWrite, kLineOpenReadWrite};
    return StoreSystemError(kLines[openMode - kWinOpenRead]);
  }
  // Set only after a successful open, so a failed first attempt leaves the emptying to the next
  // one.
  if (openMode == kWinOpenWrite) m_emptiedForWriting = true;
  return 0;
}

uint32_t CPortableWinPFile::Read(void* buffer, uint32_t length, uint32_t* read) {
  if (!buffer || !read) return kFileErrorUnsupported;
  *read = 0;
  // A failed open is not returned at once: the buffer is still zeroed below, and m_lastError then
  // carries the error from Open.
  if (!IsOpen()) Open(m_openMode);
  if (IsOpen()) {
    m_lastError = 0;
    if (!platform::ReadFile(m_handle, buffer, length, read)) StoreSystemError(kLineRead);
  }
  // Whatever the read did not fill reads as zeros; clearing only that part spares a pass over
  // every buffer that a read fills whole.
  if (*read < length) std::memset(static_cast<unsigned char*>(buffer) + *read, 0, length - *read);
  return m_lastError;
}

uint32_t CPortableWinPFile::Write(const void* buffer, uint32_t length, uint32_t* written) {
  if (!buffer || !written) return kFileErrorUnsupported;
  *written = 0;
  if (!IsOpen()) Open(m_openMode);
  if (IsOpen()) {
    m_lastError = 0;
    if (!platform::WriteFile(m_handle, buffer, length, written)) StoreSystemError(kLineWrite);
  }
  return m_lastError;
}

uint32_t CPortableWinPFile::Seek(uint32_t origin, int64_t offset) {
  if (!IsOpen()) Open(m_openMode);
  if (!IsOpen()) return m_lastError;
  // Tested after the open, so a seek that moves nothing still opens the file and reports a failure
  // to do so.
  if (origin == kSeekNone) return 0;
  if (origin > kSeekCurrent) return platform::kErrorInvalidFunction;
  m_lastError = 0;
  if (!platform::SetFilePointerEx(m_handle, offset, nullptr, MoveMethodOf(origin))) {
    StoreSystemError(kLineSeek);
  }
  return m_lastError;
}

uint32_t CPortableWinPFile::GetPosition(uint64_t* position) {
  if (!IsOpen()) {
    uint32_t opened = Open(m_openMode);
    if (opened != 0) return opened;
  }
  m_lastError = 0;
  int64_t current = 0;
  // Moving by 0 from the current position changes nothing and yields the position.
  if (!platform::SetFilePointerEx(m_handle, 0, &current, platform::kFileCurrent)) {
    return StoreSystemError(kLinePosition);
  }
  if (position) *position = static_cast<uint64_t>(current);
  return 0;
}

uint32_t CPortableWinPFile::Close() {
  if (!IsOpen()) return 0;
  bool closed = platform::CloseHandle(m_handle);
  // The descriptor is gone either way; keeping it would close whatever file reuses its number.
  m_handle = platform::kInvalidFileHandle;
  return closed ? 0 : StoreSystemError(kLineClose);
}
