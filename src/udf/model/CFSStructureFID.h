#pragma once
#include <cstdint>
#include <memory>

#include "udf/partitions/BlockAddress.h"
#include "udf/model/CCloneFileSystemNameBuffer.h"
#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/model/FileIdentifierEntry.h"
#include "udf/descriptors/RevisionFields.h"
#include "portable/PooledObject.h"

class CFileSystemNameBuffer;
class CUDF_FileIdentifierDescriptor;

namespace udf {

// What a file identifier descriptor records besides its tag's version and serial number.
struct FileIdentifierContent {
  // Null, or with the parent characteristic, for an identifier without a name.
  const CFileSystemNameBuffer* name = nullptr;
  uint8_t characteristics = 0;
  uint8_t osClass = 0;
  BlockAddress entryAddress;
  uint64_t entryUniqueId = 0;
  BlockAddress ownAddress;
  uint32_t implementationUseLength = 0;
};

// One file identifier of a directory: a name and the file entry it names. Identifiers follow one
// another without gaps; one that would leave less than a tag's room before the end of its block
// grows by an implementation use, so that the next identifier's tag starts in the next block.
class CFSStructureFID : public CFSStructurePartitionMember, public PooledObject {
 public:
  // File characteristics (ECMA-167 4/14.4.3).
  static constexpr uint8_t kHidden = 1;
  static constexpr uint8_t kDirectory = 2;
  static constexpr uint8_t kParent = 8;
  static constexpr uint8_t kMetadata = 16;

  // Adds a link to the entry. A name equal to the one the new entry keeps is read from the entry,
  // which outlives its identifiers; any other name is copied. revisionFields is not owned.
  CFSStructureFID(FileIdentifierEntry entry, const CFileSystemNameBuffer* name,
                  IPartition* partition, const RevisionFields* revisionFields,
                  uint8_t characteristics, uint8_t osClass);
  ~CFSStructureFID() override;

  // After the name copied at construction.
  std::wstring GetName() const override;
  // Throws std::runtime_error without an entry.
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  // Exactly the descriptor's bytes; false without an entry.
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

  uint8_t GetCharacteristics() const { return m_characteristics; }

  // The compression identifier and the name: 8-bit when every character fits 8 bits (for an
  // 8-bit name, only outside the modes whose host code is 0), else big-endian UTF-16; at most
  // 255 bytes, never half a character. 0, or -1 after an error.
  static int SetFileIdentifier(CUDF_FileIdentifierDescriptor& descriptor,
                               const CFileSystemNameBuffer* name, uint32_t specialModeHostCode);
  static bool BuildFileIdentifierDescriptor(CUDF_FileIdentifierDescriptor& descriptor,
                                            const RevisionFields& revisionFields,
                                            const FileIdentifierContent& content,
                                            int64_t blockSize);
  // L_FI of the name, 0 for the parent; the error code when the name cannot be stored.
  static int GetFileIdentifierLength(const CFileSystemNameBuffer* name, uint32_t specialMode,
                                     uint8_t characteristics);

 private:
  int64_t GetBaseSize() const;
  int64_t GetEndOfBlockExtra(const IPositionManager& pm, int64_t blockSize, int64_t baseSize) const;

  FileIdentifierEntry m_entry;
  // Every file holds an identifier and an entry, nearly always of one name: it is kept once, and
  // the identifier owns its name only when the entry's differs.
  const CFileSystemNameBuffer* m_name;
  const RevisionFields* m_revisionFields;
  uint8_t m_characteristics;
  uint8_t m_osClass;
  bool m_ownsName = false;
  // The size without the end-of-block room, once known; -1 before.
  mutable int32_t m_baseSize = -1;
};

}  // namespace udf
