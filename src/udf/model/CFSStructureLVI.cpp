/*
 * Reports the state of the volume in an integrity descriptor followed by a terminating descriptor.
 * SetCounts must run before Write, or the counts go out as zero. Write then gathers the next
 * unique id, the implementation use and the partition tables, reading the revision fields, the
 * bitmaps and the partition lengths at that moment. The extent is assembled in memory and sent in
 * one call, so a descriptor that fails stops the write before the receiver gets any data.
 */
#include "udf/model/CFSStructureLVI.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "udf/model/CFSStructureSpaceBitmap.h"
#include "udf/model/CTeskerError.h"
#include "udf/descriptors/CUDF_LogicalVolumeIntegrityDescriptor.h"
#include "udf/descriptors/CUDF_TerminatingDescriptor.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/model/DescriptorWrite.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/model/IDataReceiver.h"
#include "udf/settings/ParameterRules.h"
#include "udf/model/StructureBlocks.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

using Descriptor = CUDF_LogicalVolumeIntegrityDescriptor;

constexpr const wchar_t* kSourceFile = L"CFSStructureLVI";
constexpr int32_t kOutOfMemory = -1;

// The raising lines by which the error list tells the failures apart.
constexpr int32_t kImplementationUseLine = 124;
constexpr int32_t kVirtualVolumePhysicalEntryLine = 142;
constexpr int32_t kVirtualVolumeVirtualEntryLine = 150;
constexpr int32_t kPartitionEntryLine = 160;
constexpr int32_t kMetadataEntryLine = 181;
constexpr int32_t kReadOnlyMetadataEntryLine = 191;
constexpr int32_t kIntegrityDescriptorLine = 205;
constexpr int32_t kTerminatingDescriptorLine = 231;

// Access types of the medium. A value without a name here, such as 2, takes the default path: two
// blocks, and a free space of 0 when there is no bitmap.
constexpr uint32_t kPseudoOverwritable = 0;
constexpr uint32_t kReadOnly = 1;
constexpr uint32_t kRewritable = 3;
constexpr uint32_t kOverwritable = 4;

constexpr uint32_t kU32Max = std::numeric_limits<uint32_t>::max();

// Adds the error and returns false, so that a caller can fail in one statement. The line is the
// only thing that differs between these errors.
bool Refuse(int32_t line) {
  ERRAdd(CTeskerError(kSourceFile, line, kOutOfMemory));
  return false;
}

// A count too large for its 32-bit field would wrap round to a small, wrong one; the largest
// value says "not specified" in the tables and "at least this many" in the counts.
uint32_t ToField(int64_t value) {
  // A negative count becomes 0, and 5000000000 becomes 4294967295, where a plain cast would give
  // 705032704.
  return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, kU32Max));
}
// Unsigned counts need their own overload: converted to int64_t, a value of 2^63 or more would
// turn negative and be clamped to 0.
uint32_t ToField(uint64_t value) {
  return static_cast<uint32_t>(std::min<uint64_t>(value, kU32Max));
}

uint16_t RevisionField(UdfRevision revision) { return static_cast<uint16_t>(revision.GetValue()); }

}  // namespace

CFSStructureLVI::CFSStructureLVI(const RevisionFields* revisionFields, uint32_t accessType,
                                 bool usesMetadataPartition, const CPortableTime& recordingTime,
                                 uint32_t osClass, const IFSStructureUDF* metadataPartition,
                                 IPartition* partition,
                                 const CFSStructureSpaceBitmap* spaceBitmap,
                                 const CFSStructureSpaceBitmap* metadataSpaceBitmap)
    : CFSStructureUDF(L"Logical Volume Integrity Extent"),
      m_revisionFields(revisionFields),
      m_accessType(accessType),
      m_usesMetadataPartition(usesMetadataPartition),
      m_recordingTime(recordingTime),
      m_osClass(osClass),
      m_metadataPartition(metadataPartition),
      m_partition(partition),
      m_spaceBitmap(spaceBitmap),
      m_metadataSpaceBitmap(metadataSpaceBitmap) {}

// The values replace the earlier ones rather than adding to them.
void CFSStructureLVI::SetCounts(uint64_t uniqueIdCount, uint64_t numberOfDirectories,
                                uint64_t numberOfFiles) {
  m_uniqueIdCount = uniqueIdCount;
  m_numberOfDirectories = numberOfDirectories;
  m_numberOfFiles = numberOfFiles;
}

int64_t CFSStructureLVI::GetSize(const IPositionManager&, int64_t blockSize) const {
  // Room for the integrity descriptors that later recordings of a rewritable medium append.
  const bool rewritable = m_accessType == kRewritable || m_accessType == kOverwritable;
  // With 2048-byte blocks this is 8192 or 4096 bytes. Write needs at least two blocks for its two
  // descriptors.
  return (rewritable ? 4 : 2) * blockSize;
}

bool CFSStructureLVI::Write(const IPositionManager& pm, IDataReceiver& receiver,
                            int64_t blockSize) {
  const int64_t size = GetSize(pm, blockSize);
  // Zeroed at the start, which supplies the empty third and fourth blocks of the longer extent.
  std::vector<unsigned char> blocks(static_cast<size_t>(size));
  const int64_t block = GetStructureBlock(*this, pm, blockSize);
  const int serialFlag = GetTagSerialFlag(m_revisionFields->specialMode);
  const uint16_t version = GetDescriptorVersion(m_revisionFields->revision);

  const uint64_t nextUniqueId = GetWrittenNextUniqueId();
  // The 64-bit id is passed as its low half and then its high half: 0x100000010 becomes 0x10 and
  // 1.
  Descriptor integrity(static_cast<uint32_t>(nextUniqueId),
                       static_cast<uint32_t>(nextUniqueId >> 32), serialFlag);
  integrity.SetTagLocation(static_cast<uint32_t>(block));
  std::tm recordingTime{};
  // Leaves the timestamp zero for a time no calendar can show.
  if (m_recordingTime.GetLocalTm(&recordingTime)) integrity.SetRecordingDateAndTime(recordingTime);
  const bool isVirtual = m_revisionFields->partitionType == kPartitionVirtual;
  // A volume with a virtual partition is recorded as open, the others as closed.
  integrity.SetIntegrityType(isVirtual ? Descriptor::kOpenIntegrity : Descriptor::kCloseIntegrity);
  integrity.SetVersion(version);
  if (!FillImplementationUse(integrity)) return Refuse(kImplementationUseLine);
  if (!AddPartitions(integrity, pm, blockSize)) return false;
  const std::span<unsigned char> all(blocks);
  const auto firstBlock = all.first(static_cast<size_t>(blockSize));
  if (!PlaceDescriptor(integrity, firstBlock, kSourceFile, kIntegrityDescriptorLine)) return false;

  CUDF_TerminatingDescriptor terminator(serialFlag);
  // The tag names the block the terminator itself lies in, one behind the integrity descriptor.
  terminator.SetTagLocation(static_cast<uint32_t>(block + 1));
  terminator.SetVersion(version);
  // The span is cut to one block explicitly, because on a four-block extent the rest of the buffer
  // would be three blocks.
  const auto secondBlock =
      all.subspan(static_cast<size_t>(blockSize), static_cast<size_t>(blockSize));
  if (!PlaceDescriptor(terminator, secondBlock, kSourceFile, kTerminatingDescriptorLine))
    return false;
  return receiver.Receive(blocks.data(), size);
}

uint64_t CFSStructureLVI::GetWrittenNextUniqueId() const {
  // The next unique id follows the ids the file entries were given, in their written form.
  return MapUniqueId(static_cast<uint64_t>(m_revisionFields->nextUniqueId) + m_uniqueIdCount);
}

// A bitmap gives the real count for the current layout. Without one, a pseudo-overwritable medium
// reports "not specified", since 0 would claim that the partition is full; other media report 0.
uint32_t CFSStructureLVI::GetFreeSpace(const CFSStructureSpaceBitmap* bitmap,
                                       const IPositionManager& pm, int64_t blockSize) const {
  if (bitmap) return ToField(bitmap->GetFreeBlockCount(pm, blockSize));
  return m_accessType == kPseudoOverwritable ? Descriptor::kNotSpecified : 0;
}

bool CFSStructureLVI::FillImplementationUse(Descriptor& descriptor) const {
  const UdfRevision revision = m_revisionFields->revision;
  // Value-initialised, so that fields not set below are written as zeros.
  LogicalVolumeIntegrityImplementationUseRecord record{};
  record.implementationIdentifier = MakeImplementationIdentifier(static_cast<uint8_t>(m_osClass));
  record.numberOfFiles = ToField(m_numberOfFiles);
  record.numberOfDirectories = ToField(m_numberOfDirectories);
  // The read revision is capped at 2.50 while the write revisions are not: a 2.60 volume asks for
  // 2.50 to read and 2.60 to write, and a 2.01 volume for 2.01 in both.
  record.minimumUdfReadRevision = RevisionField(std::min(revision, kUdf250));
  record.minimumUdfWriteRevision = RevisionField(revision);
  record.maximumUdfWriteRevision = RevisionField(revision);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  // The record's bytes are passed on as they lie in memory, so its layout has to match the
  // recorded format exactly.
  return descriptor.SetImplementationUse(
      std::span<const unsigned char, sizeof record>(bytes, sizeof record));
}

// Adds one entry of free space and length per partition. Readers match the entries to partitions
// by position, so the physical partition must come first and the virtual or metadata partition
// second.
bool CFSStructureLVI::AddPartitions(Descriptor& descriptor, const IPositionManager& pm,
                                    int64_t blockSize) const {
  const uint32_t freeSpace = GetFreeSpace(m_spaceBitmap, pm, blockSize);
  const uint32_t length = ToField(m_partition->GetLength());
  // The virtual case returns from inside this branch, so a virtual volume gets exactly two entries
  // and the metadata flag is not looked at.
  if (m_revisionFields->partitionType == kPartitionVirtual) {
    if (!descriptor.AddPartition(freeSpace, length)) return Refuse(kVirtualVolumePhysicalEntryLine);
    // Neither the free space nor the length of the virtual partition is stated.
    if (!descriptor.AddPartition(Descriptor::kNotSpecified, Descriptor::kNotSpecified)) {
      return Refuse(kVirtualVolumeVirtualEntryLine);
    }
    return true;
  }
  if (!descriptor.AddPartition(freeSpace, length)) return Refuse(kPartitionEntryLine);
  if (!m_usesMetadataPartition) return true;
  // A volume without a metadata composite has no metadata blocks to count.
  const int64_t metadataBlocks =
      m_metadataPartition ? GetStructureBlockCount(*m_metadataPartition, pm, blockSize) : 0;
  // The length here is counted in blocks of the metadata composite, and the free space comes from
  // the metadata bitmap, not from the one of the enclosing partition.
  if (!descriptor.AddPartition(GetFreeSpace(m_metadataSpaceBitmap, pm, blockSize),
                               ToField(metadataBlocks))) {
    // The access type only selects which line is reported; the entry itself is added in the same
    // way.
    return Refuse(m_accessType == kReadOnly ? kReadOnlyMetadataEntryLine : kMetadataEntryLine);
  }
  return true;
}

}  // namespace udf
