#pragma once
#include "udfgen/CFileSystemNameBuffer.h"

// The two-byte Joliet forms of a directory's own and parent entries (0x00 then the byte).
class CJolietFileSystemNameConstant : public CFileSystemNameBuffer {
 public:
  explicit CJolietFileSystemNameConstant(unsigned char byte) : m_bytes{0x00, byte} {}

  const unsigned char* GetData() const override { return m_bytes; }
  uint32_t GetLength() const override { return 2; }
  uint32_t GetEncoding() const override { return 1; }
  int IsBigEndianUnicode() const override { return 0; }

 private:
  unsigned char m_bytes[2];
};
