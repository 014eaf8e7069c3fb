#pragma once
#include <string>
#include <vector>

#include "portable/PFile.h"

// The data of one source file that the read-ahead read into memory, answering every operation as
// the file opened on disc would: the generator cannot tell which of the two it reads.
class CPreparedDataFile : public PFile {
 public:
  // content: the whole file as it was when it was opened, so its size is the size at open.
  CPreparedDataFile(std::vector<unsigned char> content, std::wstring path);
  CPreparedDataFile(const CPreparedDataFile&) = delete;
  CPreparedDataFile& operator=(const CPreparedDataFile&) = delete;

  PFile* Clone() override { return nullptr; }
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override;
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override;
  uint32_t GetLastError() override { return m_lastError; }
  uint32_t GetPosition(uint64_t* position) override;
  uint32_t Seek(uint32_t origin, int64_t offset) override;
  uint32_t Close() override;
  const wchar_t* GetPath() override { return m_path.c_str(); }
  uint32_t GetSize(uint64_t* size) override;
  uint32_t Truncate() override { return kFileErrorUnsupported; }
  uint32_t Delete() override { return kFileErrorUnsupported; }

 private:
  // The system code of the errno a descriptor would have failed with, kept as the last error.
  uint32_t Failed(int error);

  std::vector<unsigned char> m_content;
  // May lie beyond the end, as a descriptor's offset may.
  uint64_t m_position = 0;
  bool m_closed = false;
  uint32_t m_lastError = 0;
  std::wstring m_path;
};
