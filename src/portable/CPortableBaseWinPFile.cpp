#include "portable/CPortableBaseWinPFile.h"

#include <optional>

#include "platform/SystemError.h"
#include "portable/PathNames.h"

namespace {

constexpr const wchar_t* kReportSourceName = L"CPortableWinPFile.cpp";

// The letter of a path whose first component is a drive.
std::optional<char16_t> DriveLetterOf(const wchar_t* path) {
  CBasicString<wchar_t> root = GetPathComponent(path, 0);
  if (root.GetLength() != 3 || root.GetAt(1) != L':') return std::nullopt;
  return static_cast<char16_t>(root.GetAt(0));
}

}  // namespace

CPortableBaseWinPFile::CPortableBaseWinPFile(const wchar_t* path, uint32_t openMode,
                                             IPortableFileErrorSink* sink)
    : m_openMode(openMode), m_path(path ? path : L""), m_sink(sink) {}

uint32_t CPortableBaseWinPFile::GetLastError() { return m_lastError; }

const wchar_t* CPortableBaseWinPFile::GetPath() { return m_path.c_str(); }

uint32_t CPortableBaseWinPFile::GetSize(uint64_t* size) {
  if (!size) return 0;
  bool wasClosed = !IsOpen();
  if (wasClosed) {
    uint32_t storedMode = m_openMode;
    Open(kWinOpenRead);
    m_openMode = storedMode;
    if (!IsOpen()) return m_lastError;
  }
  uint32_t answer = 0;
  uint64_t bytes = 0;
  platform::SetLastError(platform::kErrorSuccess);
  if (platform::GetFileSizeEx(m_handle, &bytes)) {
    *size = bytes;
  } else {
    answer = StoreSystemError(kLineSize);
  }
  if (wasClosed) Close();
  return answer;
}

uint32_t CPortableBaseWinPFile::Truncate() {
  if (!IsOpen()) {
    Report(kLineTruncateClosed, m_lastError);
    return m_lastError;
  }
  m_lastError = 0;
  if (!platform::SetEndOfFile(m_handle)) StoreSystemError(kLineTruncate);
  return m_lastError;
}

uint32_t CPortableBaseWinPFile::Delete() {
  Close();
  if (!platform::DeleteFileW(m_path.c_str())) return StoreSystemError(kLineDelete);
  return 0;
}

VolumeInfoRecord CPortableBaseWinPFile::GetVolumeInfo() {
  if (m_path.empty()) return VolumeInfoRecord();
  if (std::optional<char16_t> letter = DriveLetterOf(m_path.c_str())) {
    return VolumeInfoRecord(*letter);
  }
  wchar_t folder[kMaxFullPathUnits + 1];
  uint32_t length = platform::GetCurrentDirectoryW(kMaxFullPathUnits + 1, folder);
  if (length == 0 || length > kMaxFullPathUnits) return VolumeInfoRecord();
  std::optional<char16_t> letter = DriveLetterOf(folder);
  return letter ? VolumeInfoRecord(*letter) : VolumeInfoRecord();
}

uint32_t CPortableBaseWinPFile::StoreSystemError(ReportLine line) {
  m_lastError = platform::GetLastError();
  Report(line, m_lastError);
  return m_lastError;
}

void CPortableBaseWinPFile::Report(ReportLine line, uint32_t error) const {
  if (m_sink) m_sink->Report(kReportSourceName, line, error, m_path.c_str());
}
