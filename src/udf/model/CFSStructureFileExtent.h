#pragma once
#include <memory>

#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/model/IFileDataSource.h"
#include "udf/model/ISplitableStructure.h"
#include "portable/PooledObject.h"

namespace udf {

class IFileEntryExtents;

// A run of file data in a partition, taking its bytes from a data source that it owns. When it
// belongs to a file entry, the entry lists it as one of its extents.
class CFSStructureFileExtent : public CFSStructurePartitionMember,
                               public ISplitableStructure,
                               public PooledObject {
 public:
  // Named after the source. With a file entry, the extent is listed in it behind the extent of
  // after (at the end when after is null or not listed).
  CFSStructureFileExtent(IPartition* partition,
                         std::unique_ptr<IFileDataSource> source, IFileEntryExtents* fileEntry,
                         int extentType, const IFSStructureUDF* after);

  // The name of the source the extent was made with.
  std::wstring GetName() const override;
  // The source's size; position and block size do not matter.
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;
  bool WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                 IDataReceiver& receiver, int64_t blockSize) override;
  // The source's origin.
  std::wstring GetOrigin() const override;
  // A new extent over the tail of the source, listed in the file entry behind this one and not
  // yet in the tree; the extent itself when it moves whole (no file entry, or a source that
  // cannot be cut); null outside [0, size].
  IFSStructureUDF* SplitAt(int64_t offset, const IPositionManager& pm, int64_t blockSize) override;

  IFileDataSource* GetDataSource() const;
  // Deletes the old source.
  void SetDataSource(std::unique_ptr<IFileDataSource> source);
  IFileEntryExtents* GetFileEntry() const { return m_fileEntry; }
  int GetExtentType() const { return m_extentType; }
  // A cleared flag makes the extent move whole when a composite is cut.
  void SetSplittable(bool splittable) { m_splittable = splittable; }

 private:
  // Every file holds an extent: the type comes first so that it shares the word of the
  // splittable flag, which keeps the object in a smaller allocation.
  int m_extentType;
  std::unique_ptr<IFileDataSource> m_source;
  IFileEntryExtents* m_fileEntry;
};

}  // namespace udf
