#pragma once
#include <cstdint>
#include <vector>

#include "udfgen/CFileSystemNameBuffer.h"

// A name the host lends: its own copy of the bytes, 8-bit (encoding 0) or 16-bit big-endian
// (encoding 1). A 16-bit name says so through IsBigEndianUnicode, which is how the parameter
// dump knows to read the volume identifier as such.
class CHostNameBuffer : public CFileSystemNameBuffer {
 public:
  static constexpr uint32_t kEightBit = 0;
  static constexpr uint32_t kSixteenBitBigEndian = 1;

  CHostNameBuffer(std::vector<unsigned char> bytes, uint32_t encoding)
      : m_bytes(std::move(bytes)), m_encoding(encoding) {}

  const unsigned char* GetData() const override { return m_bytes.data(); }
  uint32_t GetLength() const override { return static_cast<uint32_t>(m_bytes.size()); }
  uint32_t GetEncoding() const override { return m_encoding; }
  int IsBigEndianUnicode() const override { return m_encoding == kSixteenBitBigEndian ? 1 : 0; }

 private:
  std::vector<unsigned char> m_bytes;
  uint32_t m_encoding;
};
