#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "portable/PFile.h"

// One logical file stored as a row of numbered unbuffered parts, so that a large scratch file
// fits on volumes whose file systems limit the file size. Part 0 is the base name, part i the
// base name with ".%03d" of i (.001 ... .999, .1000 ...). A created file grows by seeking and
// writing and is the only kind that can be written or truncated; an opened one is read.
class CSplittedCachePFile : public PFile {
 public:
  // Created: part 0 is made at once, for this user alone, refusing a name that exists; every
  // part is as large as the volume of the base name allows (or largestPart when it is given,
  // for callers that want smaller parts), rounded down to whole transfer units so that no
  // transfer runs over a part's end. Opened: the size of part 0 is the part size, and the parts
  // that exist are opened for reading. Construction failures show in GetLastError.
  CSplittedCachePFile(const wchar_t* baseName, bool create, uint64_t largestPart = 0);
  ~CSplittedCachePFile() override;
  CSplittedCachePFile(const CSplittedCachePFile&) = delete;
  CSplittedCachePFile& operator=(const CSplittedCachePFile&) = delete;

  // Not supported: null.
  PFile* Clone() override;
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  // Answers 1 when the request runs past the stored data; the rest of the buffer is zeros.
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  // The outcome of construction: 0 when every part opened.
  uint32_t GetLastError() override;
  uint32_t GetPosition(uint64_t* position) override;
  // Seeking past the last part fills it and adds parts up to the target. kSeekNone is refused.
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  uint32_t Close() override;
  const wchar_t* GetPath() override;
  // The sum of the parts' sizes.
  uint32_t GetSize(uint64_t* size) override;
  // The part at the position is cut there; the later parts are removed.
  uint32_t Truncate() override;
  // Removes every part, and the private folder of a name MakeTempFileName gave.
  uint32_t Delete() override;
  // Removes the parts' names, and the private folder, while the parts stay open: what was
  // written can still be read through this object, and the system frees it once the parts are
  // closed, however the process ends. No part can be added or removed after it.
  uint32_t RemoveNames();

  std::wstring GetPartName(uint32_t index) const;
  uint64_t GetPartSize() const { return m_partSize; }
  size_t GetPartCount() const { return m_parts.size(); }

 private:
  std::unique_ptr<PFile> CreatePart(const std::wstring& name) const;
  static uint32_t ProbePart(PFile* part);
  uint32_t AddPart();
  static uint32_t FillPart(PFile* part, uint64_t size);
  uint32_t SeekFromBeginning(int64_t offset);
  void OpenExistingParts();
  // Deleted by name unless the names are gone: the name may by now be another's file.
  uint32_t DiscardPart(PFile& part);

  std::vector<std::unique_ptr<PFile>> m_parts;
  uint64_t m_partSize = 0x40000000;
  std::wstring m_baseName;
  bool m_created;
  uint64_t m_position = 0;
  uint32_t m_lastError = 0;
  uint64_t m_largestTransfer = 0x7FFFFFFF;
  uint32_t m_partMode;
  bool m_namesRemoved = false;
};
