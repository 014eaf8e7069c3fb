#pragma once
#include <cstdint>
#include <string>

#include "platform/FileSystemCalls.h"
#include "portable/IPortableFileErrorSink.h"
#include "portable/PFile.h"

// Open modes of the disk files (what MapPortableOpenMode gives); any other value is refused with
// kErrorAccessDenied when the file opens.
constexpr uint32_t kWinOpenRead = 1;
constexpr uint32_t kWinOpenWrite = 2;
constexpr uint32_t kWinOpenReadWrite = 3;

// What every disk file shares: mode, last error, handle, path and error sink, and the operations
// that do not depend on how the file is buffered.
class CPortableBaseWinPFile : public PFile {
 public:
  // Nothing is opened yet.
  CPortableBaseWinPFile(const wchar_t* path, uint32_t openMode, IPortableFileErrorSink* sink);
  CPortableBaseWinPFile(const CPortableBaseWinPFile&) = delete;
  CPortableBaseWinPFile& operator=(const CPortableBaseWinPFile&) = delete;

  uint32_t GetLastError() override;
  const wchar_t* GetPath() override;
  // A closed file is opened for reading around the query and closed again.
  uint32_t GetSize(uint64_t* size) override;
  // Without an open handle nothing changes and the stored error is answered.
  uint32_t Truncate() override;
  uint32_t Delete() override;
  VolumeInfoRecord GetVolumeInfo() override;

  // Opens in mode, closing first when the file is open in another one.
  virtual uint32_t Open(uint32_t openMode) = 0;

 protected:
  // The lines under which hosts that attach a sink have always filed these failures.
  enum ReportLine : int {
    kLineTruncateClosed = 67,
    kLineTruncate = 80,
    kLineSize = 135,
    kLineDelete = 163,
    kLineOpenRead = 275,
    kLineOpenWrite = 297,
    kLineOpenReadWrite = 319,
    kLineWrite = 368,
    kLineRead = 406,
    kLineSeek = 454,
    kLinePosition = 489,
    kLineClose = 523,
  };

  bool IsOpen() const { return m_handle != platform::kInvalidFileHandle; }
  // Keeps the failed call's system error as the last error, reports it and answers it.
  uint32_t StoreSystemError(ReportLine line);
  void Report(ReportLine line, uint32_t error) const;

  uint32_t m_openMode;
  uint32_t m_lastError = 0;
  platform::FileHandle m_handle = platform::kInvalidFileHandle;
  const std::wstring m_path;
  IPortableFileErrorSink* const m_sink;
};
