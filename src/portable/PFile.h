#pragma once
// The one file abstraction of the system: disk files, split cache files, memory files and the
// other byte sources all speak it. File errors are values, never exceptions: every operation
// but the path and volume queries answers 0 for success, the system error code of a failed
// system call (platform/SystemError.h), or one of the codes below.
#include <cstdint>

#include "portable/VolumeInfoRecord.h"

// A null out pointer or buffer, an operation the object does not support, a closed or missing
// implementation.
constexpr uint32_t kFileErrorUnsupported = 0xFFFFFFFF;
// Seek origins.
constexpr uint32_t kSeekNone = 0;
constexpr uint32_t kSeekBegin = 1;
constexpr uint32_t kSeekEnd = 2;
constexpr uint32_t kSeekCurrent = 3;

class PFile {
 public:
  virtual ~PFile() = default;

  // A new file object on the same file, owned by the caller; null when this file cannot clone.
  virtual PFile* Clone() = 0;
  virtual uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) = 0;
  virtual uint32_t Read(void* buffer, uint32_t length, uint32_t* read) = 0;
  // The error of the last failed system call (0 = none).
  virtual uint32_t GetLastError() = 0;
  virtual uint32_t GetPosition(uint64_t* position) = 0;
  // origin: kSeekNone (answers 0 at once), kSeekBegin, kSeekEnd or kSeekCurrent.
  virtual uint32_t Seek(uint32_t origin, int64_t offset) = 0;
  virtual uint32_t Close() = 0;
  // The path or name; the object keeps the text.
  virtual const wchar_t* GetPath() = 0;
  virtual uint32_t GetSize(uint64_t* size) = 0;
  // The file ends at the current position.
  virtual uint32_t Truncate() = 0;
  // Closes and removes the file.
  virtual uint32_t Delete() = 0;
  virtual VolumeInfoRecord GetVolumeInfo();
};
