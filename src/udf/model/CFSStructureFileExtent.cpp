/*
 * Presents a data source as a structure in a partition and passes size, origin and writing on to
 * it. Construction also lists the extent in its file entry, and SplitAt relies on that to list the
 * tail it cuts off. The source may be null, in which case the extent is empty.
 */
#include "udf/model/CFSStructureFileExtent.h"

#include "udf/model/CStructExtent.h"
#include "udf/model/IFileEntryExtents.h"

namespace udf {

namespace {

std::wstring NameOf(const IFileDataSource* source) {
  return source ? source->GetName() : std::wstring();
}

}  // namespace

CFSStructureFileExtent::CFSStructureFileExtent(IPartition* partition,
                                               std::unique_ptr<IFileDataSource> source,
                                               IFileEntryExtents* fileEntry, int extentType,
                                               const IFSStructureUDF* after)
    : CFSStructurePartitionMember(partition),
      m_extentType(extentType),
      m_source(std::move(source)),
      m_fileEntry(fileEntry) {
  // The extent can be cut until SetSplittable clears the flag.
  m_splittable = true;
  if (m_fileEntry) {
    m_fileEntry->InsertExtentAfter(std::make_unique<CStructExtent>(this, m_extentType), after);
  }
}

std::wstring CFSStructureFileExtent::GetName() const {
  return HasStoredName() ? CFSStructurePartitionMember::GetName() : NameOf(m_source.get());
}

int64_t CFSStructureFileExtent::GetSize(const IPositionManager&, int64_t) const {
  return m_source ? m_source->GetSize() : 0;
}

bool CFSStructureFileExtent::Write(const IPositionManager& pm, IDataReceiver& receiver,
                                   int64_t blockSize) {
  return WritePart(0, GetSize(pm, blockSize), pm, receiver, blockSize);
}

// The offset counts from the start of this extent's source. Without a source only an empty range
// succeeds, which lets Write pass for an extent of size 0.
bool CFSStructureFileExtent::WritePart(int64_t offset, int64_t length, const IPositionManager&,
                                       IDataReceiver& receiver, int64_t) {
  if (!m_source) return length == 0;
  return m_source->WriteRange(&receiver, offset, length);
}

std::wstring CFSStructureFileExtent::GetOrigin() const {
  return m_source ? m_source->GetOrigin() : std::wstring();
}

IFSStructureUDF* CFSStructureFileExtent::SplitAt(int64_t offset, const IPositionManager& pm,
                                                 int64_t blockSize) {
  if (!m_splittable) return CFSStructurePartitionMember::SplitAt(offset, pm, blockSize);
  // Both ends are allowed: for 10000 bytes, offsets 0 and 10000 go on to the source, while 10001
  // gives null.
  if (offset < 0 || offset > GetSize(pm, blockSize)) return nullptr;
  // Returning this means nothing was cut, so a caller must compare the result with the extent
  // before treating it as a new structure.
  if (!m_fileEntry || !m_source) return this;
  std::unique_ptr<IFileDataSource> tail(m_source->Split(offset));
  if (!tail) return this;
  // The constructor inserts the tail behind this extent in the file entry, which keeps the file's
  // data in order.
  return new CFSStructureFileExtent(GetPartition(), std::move(tail), m_fileEntry, m_extentType, this);
}

IFileDataSource* CFSStructureFileExtent::GetDataSource() const { return m_source.get(); }

void CFSStructureFileExtent::SetDataSource(std::unique_ptr<IFileDataSource> source) {
  // The extent keeps the name of the source it was made with.
  if (!HasStoredName()) StoreName(NameOf(m_source.get()));
  // The name has to be stored before this line, since the old source is destroyed here. Size and
  // origin follow the new source at once.
  m_source = std::move(source);
}

// Every file has one of these, drawn from a pool in steps of 8 bytes: 8 bytes more are 8 MB
// more at a million files.
static_assert(sizeof(CFSStructureFileExtent) <= 48);

}  // namespace udf
