#pragma once
#include <cstdint>
#include <memory>

#include "udfgen/CFileSystemNameBuffer.h"

namespace udf {

// A name buffer that keeps its own copy of another's bytes, followed by two zero bytes, so that
// the name outlives the item that lent it.
class CCloneFileSystemNameBuffer : public CFileSystemNameBuffer {
 public:
  static constexpr uint32_t kEmptyCopyEncoding = 3;

  // A null source gives an empty copy of encoding 3; a source without bytes an empty copy of
  // its own encoding.
  explicit CCloneFileSystemNameBuffer(const CFileSystemNameBuffer* source);
  CCloneFileSystemNameBuffer(const CCloneFileSystemNameBuffer&) = delete;
  CCloneFileSystemNameBuffer& operator=(const CCloneFileSystemNameBuffer&) = delete;

  // Appends the ASCII suffix in the name's own encoding (8-bit, or 16-bit big-endian); with
  // matchCase in upper case after an upper-case last letter, else in lower case. False, with the
  // name unchanged, for an empty name or another encoding.
  bool AppendSuffix(const char* suffix, bool matchCase);

  // Null when the copy is empty.
  const unsigned char* GetData() const override;
  uint32_t GetLength() const override;
  uint32_t GetEncoding() const override;
  int IsBigEndianUnicode() const override { return 0; }

 private:
  static constexpr uint32_t kTerminatorBytes = 2;

  // Every file entry and identifier holds a copy: no room beyond the bytes.
  std::unique_ptr<unsigned char[]> m_storage;
  uint32_t m_length = 0;
  uint32_t m_encoding = kEmptyCopyEncoding;
};

}  // namespace udf
