#pragma once
#include "udfgen/CFileSystemNameBuffer.h"

// The one-byte ISO 9660 names of a directory's own and parent entries (0x00, 0x01).
class CISO9660FileSystemNameConstant : public CFileSystemNameBuffer {
 public:
  explicit CISO9660FileSystemNameConstant(unsigned char byte) : m_byte(byte) {}

  const unsigned char* GetData() const override { return &m_byte; }
  uint32_t GetLength() const override { return 1; }
  uint32_t GetEncoding() const override { return 0; }
  int IsBigEndianUnicode() const override { return 0; }

 private:
  unsigned char m_byte;
};
