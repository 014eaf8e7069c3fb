#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "udf/descriptors/BuildFileEntryDescriptor.h"
#include "udf/model/CCloneFileSystemNameBuffer.h"
#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/model/FileEntryExtentList.h"
#include "udf/model/IExtent.h"
#include "udf/model/IFileEntryExtents.h"
#include "portable/PooledObject.h"

class CFileSystemNameBuffer;

namespace udf {

// The file entry of a file, directory, stream directory or virtual allocation table: one block
// holding a file entry or an extended file entry with the allocation descriptors of its extents.
// Positions are final only once the layout is, so the descriptor is built when it is written.
class CFSStructureFE : public CFSStructurePartitionMember,
                       public IFileEntryExtents,
                       public PooledObject {
 public:
  static constexpr uint32_t kDirectoryFileType = 4;
  static constexpr uint32_t kRealTimeFileType = 249;
  using ExtentList = FileEntryExtentList;

  // revisionFields is not owned and is read when the entry is written, since the next unique id
  // may still rise; the name is copied.
  CFSStructureFE(IPartition* partition, const RevisionFields* revisionFields,
                 bool extended, bool withExtendedAttributes, uint32_t osClass, uint32_t fileType,
                 uint32_t icbFlags, const FileEntryTimes& times, uint64_t uniqueId,
                 uint8_t entryFlag, const CFileSystemNameBuffer* name, bool makeWritable);

  // After the name copied at construction.
  std::wstring GetName() const override;
  // One block.
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  // The descriptor, then zeros to the end of the block. An entry whose descriptor outgrew the
  // block adds an error naming it and writes nothing.
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

  // Each file identifier that names the entry counts once.
  void AddLink();
  uint32_t GetLinkCount() const { return m_linkCount; }
  bool IsDirectory() const;
  bool IsRealTimeFile() const;
  uint8_t GetEntryFlag() const { return m_entryFlag; }
  bool IsStream() const;
  // The id as recorded: ids from 16 on lie above the next unique id of the image and skip the
  // values whose low 32 bits would be 0 to 15.
  uint64_t GetWrittenUniqueId() const;
  const CCloneFileSystemNameBuffer& GetNameBuffer() const { return m_name; }
  const ExtentList& GetExtents() const { return m_extents; }

  void InsertExtentAfter(std::unique_ptr<IExtent> extent, const IFSStructureUDF* after) override;
  int64_t GetRecordedLength(const IPositionManager& pm, int64_t blockSize) const override;

  // The descriptor's bytes for the entry where it lies, when they fit its block; otherwise
  // nothing and an error naming the entry.
  std::optional<std::vector<unsigned char>> BuildForFixation(const IPositionManager& pm,
                                                             int64_t blockSize) const;
  // To be asked once the layout is composed, so that an entry whose allocation descriptors do
  // not fit its block stops the prepare rather than the transfer: adds an error naming the
  // entry and throws udf_exception (-2).
  void CheckDescriptorFitsBlock(const IPositionManager& pm, int64_t blockSize) const;

 private:
  std::optional<std::vector<unsigned char>> Build(const IPositionManager& pm,
                                                  int64_t blockSize) const;
  std::span<const std::unique_ptr<IExtent>> ExtentSpan() const;
  void ReportDescriptorTooLong(int64_t length, int64_t blockSize, int32_t line) const;

  FileEntrySettings m_settings;
  uint64_t m_uniqueId;
  uint32_t m_linkCount = 0;
  uint8_t m_entryFlag;
  ExtentList m_extents;
  CCloneFileSystemNameBuffer m_name;
};

}  // namespace udf
