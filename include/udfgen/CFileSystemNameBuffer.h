#pragma once
#include <cstdint>

// An item's name in one name space, lent by the item and given back when the reader is done.
// Encodings: 0 an 8-bit ISO 9660 name, 1 a 16-bit big-endian (Joliet) name, 2 an 8-bit name
// held by the buffer, 3 an empty copy.
class CFileSystemNameBuffer {
 public:
  virtual ~CFileSystemNameBuffer() = default;
  virtual const unsigned char* GetData() const = 0;
  // Length in bytes.
  virtual uint32_t GetLength() const = 0;
  virtual uint32_t GetEncoding() const = 0;
  virtual int IsBigEndianUnicode() const = 0;
};
