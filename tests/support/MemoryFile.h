/*
 * Keeps a file's bytes in a vector and injects faults set through public fields. Reads follow a
 * position that Seek moves, while writes append at the end whatever the position is. The requested
 * lengths are logged, so a test can check how its caller splits transfers.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "portable/PFile.h"

// A PFile over bytes in memory that can be told to fail: reads from a given offset on answer an
// error (or come up short when the error is 0), seeks answer an error, writes stop after a
// count of bytes.
class MemoryFile : public PFile {
 public:
  explicit MemoryFile(std::vector<uint8_t> bytes, std::wstring path = L"memory")
      : m_bytes(std::move(bytes)), m_path(std::move(path)) {}

  // Compared with the read position, so a read that starts before it still delivers the bytes up
  // to it.
  uint64_t failReadsFrom = UINT64_MAX;
  uint32_t readError = 0;
  uint32_t seekError = 0;
  // Counts only bytes passed to Write, not those given to the constructor.
  uint64_t writeLimit = UINT64_MAX;
  uint32_t writeError = 0;
  std::vector<uint32_t> readLengths;
  std::vector<uint32_t> writeLengths;

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

  PFile* Clone() override { return nullptr; }
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* written) override {
    writeLengths.push_back(length);
    *written = static_cast<uint32_t>(std::min<uint64_t>(length, writeLimit - std::min(writeLimit, m_written)));
    m_written += *written;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    m_bytes.insert(m_bytes.end(), bytes, bytes + *written);
    // With a limit of 10 and 8 bytes written, a write of 4 stores 2 and answers writeError.
    return *written < length ? writeError : 0;
  }
  uint32_t Read(void* buffer, uint32_t length, uint32_t* read) override {
    readLengths.push_back(length);
    const uint64_t limit = std::min<uint64_t>(m_bytes.size(), failReadsFrom);
    const uint64_t available = limit > m_position ? limit - m_position : 0;
    *read = static_cast<uint32_t>(std::min<uint64_t>(length, available));
    if (*read > 0) std::memcpy(buffer, m_bytes.data() + m_position, *read);
    m_position += *read;
    // Separates the injected failure from the plain end of the data, where a short read answers 0.
    if (*read < length && m_position >= failReadsFrom) {
      m_lastError = readError;
      return readError;
    }
    return 0;
  }
  uint32_t GetLastError() override { return m_lastError; }
  uint32_t GetPosition(uint64_t* position) override {
    *position = m_position;
    return 0;
  }
  uint32_t Seek(uint32_t origin, int64_t offset) override {
    // A failed seek leaves the position as it was.
    if (seekError) return m_lastError = seekError;
    if (origin == kSeekBegin) m_position = static_cast<uint64_t>(offset);
    return 0;
  }
  uint32_t Close() override { return 0; }
  const wchar_t* GetPath() override { return m_path.c_str(); }
  uint32_t GetSize(uint64_t* size) override {
    *size = m_bytes.size();
    return 0;
  }
  uint32_t Truncate() override { return kFileErrorUnsupported; }
  uint32_t Delete() override { return kFileErrorUnsupported; }

 private:
  std::vector<uint8_t> m_bytes;
  std::wstring m_path;
  uint64_t m_position = 0;
  uint64_t m_written = 0;
  uint32_t m_lastError = 0;
};
