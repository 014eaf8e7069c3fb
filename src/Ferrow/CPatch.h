#pragma once
#include <cstdint>
#include <memory>

// Bytes laid over a file at a byte offset. Construction throws EX_PATCH when the bytes cannot
// be held, or when they are missing or would reach past the last offset a file can have.
class CPatch {
 public:
  enum Exception { EX_PATCH = 0 };

  CPatch(uint64_t offset, const void* bytes, uint32_t length);
  CPatch(const CPatch& other);
  CPatch& operator=(const CPatch&) = delete;
  ~CPatch();

  const unsigned char* GetBytes() const { return m_bytes; }
  uint32_t GetLength() const { return m_length; }
  uint64_t GetOffset() const { return m_offset; }

 private:
  unsigned char* m_bytes = nullptr;
  uint32_t m_length = 0;
  uint64_t m_offset = 0;
};
