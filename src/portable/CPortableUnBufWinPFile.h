#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "portable/CPortableBaseWinPFile.h"

// A disk file that bypasses the system's cache. The disk sees only whole sectors at sector
// offsets from page-aligned memory, staged through a buffer of its own; the file keeps its own
// logical size and position, so callers read and write any byte range. Whole sectors reach the
// disk, so while the file is open it may be longer there than its logical size; closing cuts it
// back. Where the file system refuses to bypass its cache, the file is buffered and the same
// transfers still work.
class CPortableUnBufWinPFile : public CPortableBaseWinPFile {
 public:
  // Gathers transfers in a cache of one transfer unit, written back when it is full, before
  // another range is read, at a seek and at close. No creator in the generator asks for it.
  static constexpr uint32_t kFlagCachedTransfers = 1;
  // The first open creates the file anew, for its owner alone (mode 0600), refusing a name that
  // exists or a symbolic link in its place: scratch files in a folder others may know.
  static constexpr uint32_t kFlagPrivateNew = 2;
  // The largest single disk transfer.
  static constexpr uint32_t kTransferUnit = 0x20000;

  // Opens the file at once; the logical size is the size on disk (0 for a file emptied or made).
  CPortableUnBufWinPFile(const wchar_t* path, uint32_t openMode, uint32_t flags,
                         IPortableFileErrorSink* sink);
  ~CPortableUnBufWinPFile() override;

  // Closes this file (keeping its position) and answers a new one at the same position.
  PFile* Clone() override;
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  // The buffer is zero-filled over length; reading stops at the logical size.
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  uint32_t GetPosition(uint64_t* position) override;
  // Moves only the logical position; the disk is reached at the next transfer.
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  // Cuts the file on disk to its logical size. A failed cut or close is answered.
  uint32_t Close() override;
  // The logical size.
  uint32_t GetSize(uint64_t* size) override;
  // The logical size becomes the position and the file is closed, which cuts or extends it on
  // disk; the position is kept.
  uint32_t Truncate() override;

  // Opens in mode (closing first when the file is open in another one); the position becomes 0.
  uint32_t Open(uint32_t openMode) override;
  // Closes the file, keeping the logical position for the next transfer.
  virtual uint32_t CloseBeforeClone();
  virtual uint32_t ReadDirect(void* buffer, uint32_t length, uint32_t* read);
  virtual uint32_t WriteDirect(const void* buffer, uint32_t length, uint32_t* written);
  virtual uint32_t ReadCached(void* buffer, uint32_t length, uint32_t* read);
  virtual uint32_t WriteCached(const void* buffer, uint32_t length, uint32_t* written);
  // Writes the cache's unwritten bytes; on failure they stay in the cache and the error is
  // answered (and answered again by the next flush).
  virtual uint32_t FlushCache();

  uint32_t GetSectorSize() const { return m_sectorSize; }

 protected:
  // The lines under which hosts that attach a sink have always filed these failures.
  enum UnbufferedReportLine : int {
    kLineSectorQuery = 214,
    kLineOpenForReading = 308,
    kLineOpenForWriting = 353,
    kLineHeadRead = 672,
    kLineHeadWrite = 706,
    kLineBodyWrite = 747,
    kLineTailRead = 785,
    kLineTailWrite = 815,
    kLineReadHead = 1065,
    kLineReadBody = 1106,
    kLineReadTail = 1141,
    kLineCloseHandle = 1352,
  };

 private:
  struct FreeDeleter {
    void operator()(unsigned char* block) const { std::free(block); }
  };

  // Opens in the stored mode without touching the logical position.
  uint32_t Reopen();
  bool AcquireBuffer();
  bool AcquireCache();
  // The cached bytes at the position are read into the cache (at most one transfer unit).
  uint32_t LoadCache();
  // Reads the sector at offset into the staging buffer; whatever the disk does not hold yet
  // reads as zeros.
  uint32_t ReadSector(uint64_t offset, int line);
  uint32_t WriteSectors(const unsigned char* source, uint32_t length, uint64_t offset, int line);
  uint32_t ReadSectors(unsigned char* destination, uint32_t length, uint64_t offset,
                       uint32_t* got, int line);
  bool IsAligned(const void* memory) const;
  uint32_t StoreUnbufferedError(int line);
  void AdvanceWritten(uint32_t bytes, uint32_t* written);
  bool IsWritable() const { return m_openMode == kWinOpenWrite || m_openMode == kWinOpenReadWrite; }
  bool IsReadable() const { return m_openMode == kWinOpenRead || m_openMode == kWinOpenReadWrite; }
  bool IsKnownMode() const { return IsReadable() || IsWritable(); }

  std::unique_ptr<unsigned char, FreeDeleter> m_buffer;
  std::unique_ptr<unsigned char, FreeDeleter> m_cache;
  bool m_cacheDirty = false;
  uint64_t m_cachePosition = 0;
  uint32_t m_cachedCount = 0;
  uint64_t m_logicalSize = 0;
  uint32_t m_sectorSize = 512;
  uint32_t m_transferUnit = kTransferUnit;
  uint32_t m_pageSize = 4096;
  uint64_t m_logicalPosition = 0;
  uint32_t m_flags;
  bool m_sizeKnown = false;
  // Set once the file has been created or emptied: later opens keep what was written.
  bool m_made = false;
};
