#pragma once
#include <cstring>

#include "udfgen/CFileSystemNameBuffer.h"

// A name buffer over bytes it does not own.
class CConstFileSystemNameBuffer : public CFileSystemNameBuffer {
 public:
  CConstFileSystemNameBuffer(const unsigned char* data, uint32_t length, uint32_t encoding)
      : m_data(data), m_length(length), m_encoding(encoding) {}
  // An 8-bit ISO 9660 name.
  explicit CConstFileSystemNameBuffer(const char* text)
      : m_data(reinterpret_cast<const unsigned char*>(text)),
        m_length(text ? static_cast<uint32_t>(std::strlen(text)) : 0),
        m_encoding(0) {}
  CConstFileSystemNameBuffer(const CConstFileSystemNameBuffer&) = default;

  const unsigned char* GetData() const override { return m_data; }
  uint32_t GetLength() const override { return m_length; }
  uint32_t GetEncoding() const override { return m_encoding; }
  int IsBigEndianUnicode() const override { return 0; }

 private:
  const unsigned char* m_data;
  uint32_t m_length;
  uint32_t m_encoding;
};
