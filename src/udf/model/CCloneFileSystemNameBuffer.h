#pragma once
#include <cstddef>
#include <cstdint>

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
  ~CCloneFileSystemNameBuffer() override;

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

  // The bytes and the terminator: the size the storage was taken with.
  size_t GetStorageBytes() const { return size_t{m_length} + kTerminatorBytes; }
  static unsigned char* TakeStorage(size_t bytes);
  void ReleaseStorage() noexcept;

  // Every file entry holds a copy, of a name of a few dozen bytes: no room beyond the bytes,
  // and the block from the small block pools rather than the allocator, which would add a
  // header and round it to 16 bytes. Null for a copy of nothing.
  unsigned char* m_storage = nullptr;
  uint32_t m_length = 0;
  uint32_t m_encoding = kEmptyCopyEncoding;
};

}  // namespace udf
