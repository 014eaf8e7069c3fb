/*
 * Builds the six descriptors of a volume descriptor sequence, one per block, and sends them to the
 * receiver as a single buffer. The constructor refuses combinations of revision, partition type
 * and metadata partition that cannot be recorded. Write then finds the first block, fills the
 * descriptors from the revision fields, the rules, the partition and the referenced structures,
 * and serialises them in block order. Positions come from the position manager, so the layout must
 * be final before Write. Values too large for a 32-bit field go through Require32, whereas a
 * missing optional reference makes Write return false.
 */
#include "udf/model/CFSStructureVDS.h"

#include <cstdio>
#include <ctime>
#include <span>
#include <stdexcept>
#include <vector>

#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/model/CTeskerError.h"
#include "udf/descriptors/CUDF_ImplementationUseVolumeDescriptor.h"
#include "udf/descriptors/CUDF_LogicalVolumeDescriptor.h"
#include "udf/descriptors/CUDF_PartitionDescriptor.h"
#include "udf/descriptors/CUDF_PrimaryVolumeDescriptor.h"
#include "udf/descriptors/CUDF_TerminatingDescriptor.h"
#include "udf/descriptors/CUDF_Type2MetadataPartitionMap.h"
#include "udf/descriptors/CUDF_UnallocatedSpaceDescriptor.h"
#include "udf/descriptors/DString.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/model/DescriptorWrite.h"
#include "udf/model/IDataReceiver.h"
#include "udf/creator/LayoutFault.h"
#include "udf/model/StructureBlocks.h"
#include "udfgen/CFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CFSStructureVDS";
constexpr const char* kWriteMethod = "CFSStructureVDS::Write()";
constexpr const char* kConstructor = "CFSStructureVDS::CFSStructureVDS()";

constexpr int32_t kOutOfMemory = -1;
// Fixed numbers reported when a partition map cannot be added; they differ by kind of map, so the
// error tells which one failed.
constexpr int32_t kType1MapLine = 279;
constexpr int32_t kVirtualMapLine = 309;
constexpr int32_t kSparableMapLine = 328;
constexpr int32_t kMetadataMapLine = 373;

// The descriptors in the order of their blocks, which is also the order of their volume
// descriptor sequence numbers, with the line each reports an unserialisable descriptor at.
enum DescriptorIndex : uint32_t { kPrimary, kImplementationUse, kPartition, kLogicalVolume, kUnallocatedSpace, kTerminating };
// Indexed by DescriptorIndex, so it needs one number per enumerator, in the same order.
constexpr int32_t kSerialiseLines[] = {404, 421, 438, 455, 472, 490};

uint32_t Require32(int64_t value, const char* what, int32_t line) {
  return RequireUint32(value, what, kWriteMethod, kSourceFile, line);
}

// Records the error before throwing, so the error list names the failed map even though the
// exception carries just a general text. Callers need no result check after it.
void RequireMap(bool added, int32_t line) {
  if (added) return;
  ERRAdd(CTeskerError(kSourceFile, line, kOutOfMemory));
  throw std::runtime_error("Out of Memory");
}

// The recording time as an MS-DOS date and time: year since 1980, month, day, hour, minute and
// seconds halved. OSTA UDF wants the volume set identifier to begin with 16 unique characters,
// the first 8 of them from a time; the value and its complement give them.
uint32_t PackVolumeSetTime(const std::tm& time) {
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections. Seven bits hold the years
  // 1980 to 2107.
  const uint32_t year = static_cast<uint32_t>(time.tm_year + 1900 - 1980) & 0x7F;
  const uint32_t month = static_cast<uint32_t>(time.tm_mon + 1) & 0x0F;
  const uint32_t day = static_cast<uint32_t>(time.tm_mday) & 0x1F;
  const uint32_t hour = static_cast<uint32_t>(time.tm_hour) & 0x1F;
  const uint32_t minute = static_cast<uint32_t>(time.tm_min) & 0x3F;
  const uint32_t halfSeconds = static_cast<uint32_t>(time.tm_sec / 2) & 0x1F;
  // The fields sit side by side without overlap. For 13:45:30 the low 16 bits are 13 << 11 | 45 <<
  // 5 | 15, which is 0x6DAF.
  return year << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 | halfSeconds;
}

void MakeVolumeSetIdentifier(const std::tm& time, unsigned char* field, uint32_t n) {
  const uint32_t packed = PackVolumeSetTime(time);
  // Room for two groups of eight hexadecimal digits and the terminating null. A low half of 6DAF
  // in the first group becomes 9250 in the second.
  char text[17];
  std::snprintf(text, sizeof text, "%08X%08X", packed, ~packed);
  MakeDString8(text, field, n);
}

// Rounds up, leaving exact multiples alone: with blocks of 2048 bytes, 2048 stays 2048, 2049
// becomes 4096 and 0 stays 0.
int64_t RoundUpToBlocks(int64_t size, int64_t blockSize) {
  return (size + blockSize - 1) / blockSize * blockSize;
}

}  // namespace

CFSStructureVDS::CFSStructureVDS(const RevisionFields* revisionFields, const Rules& rules,
                                 const CPortableTime& recordingTime, uint32_t osClass,
                                 const CFileSystemNameBuffer* volumeIdentifier,
                                 const References& references,
                                 IPartition* partition, bool duplicateMetadata)
    : CFSStructureUDF(L"Volume Descriptor Sequence"),
      m_revisionFields(revisionFields),
      m_rules(rules),
      m_recordingTime(recordingTime),
      m_osClass(osClass),
      m_volumeIdentifier(volumeIdentifier),
      m_references(references),
      m_partition(partition),
      m_duplicateMetadata(duplicateMetadata) {
  // Runs after the members are set because it checks them, not the arguments. Write and its
  // helpers later use the revision fields, the partition, the file set and the integrity extent
  // without testing for null.
  RequireSoundLayout();
}

// Write cuts one block per descriptor out of a buffer of this size, so the block count must reach
// past kTerminating.
int64_t CFSStructureVDS::GetSize(const IPositionManager&, int64_t blockSize) const {
  return kBlockCount * blockSize;
}

bool CFSStructureVDS::Write(const IPositionManager& pm, IDataReceiver& receiver,
                            int64_t blockSize) {
  // The first block is looked up once and shared, so the tag locations of the six descriptors are
  // consecutive.
  const Placement at{pm, blockSize, FindFirstBlock(pm, blockSize)};
  CUDF_PrimaryVolumeDescriptor pvd(OsClassByte(), SerialFlag());
  FillPrimary(pvd, at);
  CUDF_ImplementationUseVolumeDescriptor iuvd(OsClassByte(), SerialFlag());
  FillImplementationUse(iuvd, at);
  // The two modes without serial numbers are the ones whose partition contents are protected.
  CUDF_PartitionDescriptor pd(OsClassByte(), SerialFlag() != 0, SerialFlag());
  if (!FillPartition(pd, at)) return false;
  CUDF_LogicalVolumeDescriptor lvd(OsClassByte(), m_rules.makeWritable, SerialFlag());
  if (!FillLogicalVolume(lvd, at)) return false;
  CUDF_UnallocatedSpaceDescriptor usd(SerialFlag());
  Prepare(usd, at, kUnallocatedSpace);
  // The sequence number equals the descriptor's index, as in the four descriptors before it. The
  // terminating descriptor gets a tag but no sequence number here.
  usd.GetBody().volumeDescriptorSequenceNumber = kUnallocatedSpace;
  CUDF_TerminatingDescriptor td(SerialFlag());
  Prepare(td, at, kTerminating);

  // Must follow the order of DescriptorIndex: the position in this array selects the block and the
  // reporting line, while Prepare has already put the matching index into the tag location.
  CUDF_DescriptorTag* const descriptors[] = {&pvd, &iuvd, &pd, &lvd, &usd, &td};
  // The vector starts out zeroed, so bytes that no descriptor fills are recorded as zeros.
  std::vector<unsigned char> blocks(static_cast<size_t>(GetSize(pm, blockSize)));
  const std::span<unsigned char> all(blocks);
  for (uint32_t index = kPrimary; index <= kTerminating; ++index) {
    // With blocks of 2048 bytes, the logical volume descriptor at index 3 gets bytes 6144 to 8191.
    const std::span<unsigned char> block = all.subspan(index * blockSize, blockSize);
    if (!PlaceDescriptor(*descriptors[index], block, kSourceFile, kSerialiseLines[index])) {
      return false;
    }
  }
  // Sent in one piece after every descriptor has been placed, so a failure above leaves the
  // receiver without a partial sequence.
  return receiver.Receive(blocks.data(), static_cast<int64_t>(blocks.size()));
}

// Rejects a layout before anything is written. The sparing tables, the space bitmap and the
// metadata files are not examined here; their absence is noticed while the descriptors are filled,
// where it makes Write return false.
void CFSStructureVDS::RequireSoundLayout() const {
  auto refuse = [](const std::string& what, int32_t line) {
    RaiseLayoutFault(what + " at " + kConstructor, kSourceFile, line);
  };
  // Comes before the revision checks because those read through this pointer.
  if (!m_revisionFields) refuse("no revision fields", __LINE__);
  if (!m_references.integrityExtent) refuse("no logical volume integrity extent", __LINE__);
  if (!m_references.fileSet) refuse("no file set descriptor", __LINE__);
  if (!m_partition) refuse("no partition", __LINE__);
  const UdfRevision revision = m_revisionFields->revision;
  const uint32_t type = m_revisionFields->partitionType;
  // UDF 1.02 knows only type-1 maps: the sparable and the virtual partition need the type-2
  // maps of 1.50, and a volume without its map cannot be read.
  if (revision <= kUdf102 && type == kPartitionSparable) {
    refuse("UDF 1.02 cannot carry a sparable partition (it needs UDF 1.50 or later)", __LINE__);
  }
  if (revision <= kUdf102 && type == kPartitionVirtual) {
    refuse("UDF 1.02 cannot carry a virtual partition (it needs UDF 1.50 or later)", __LINE__);
  }
  // Metadata partition maps came with UDF 2.50, so an earlier revision has no way to describe one.
  if (m_rules.usesMetadataPartition && revision < kUdf250) {
    refuse("a metadata partition needs UDF 2.50 or later", __LINE__);
  }
  // Both would claim partition reference 1, the virtual map and the metadata map each being added
  // behind the type-1 map.
  if (m_rules.usesMetadataPartition && type == kPartitionVirtual) {
    refuse("a metadata partition cannot lie in a virtual partition", __LINE__);
  }
}

uint32_t CFSStructureVDS::FindFirstBlock(const IPositionManager& pm, int64_t blockSize) const {
  const int64_t first = GetStructureBlock(*this, pm, blockSize);
  // The last block is checked as well as the first, so that adding an index in Prepare cannot
  // wrap. A first block of 4294967290 still passes, since adding 5 gives the largest 32-bit value;
  // one block higher does not.
  Require32(first + kTerminating, "block of the terminating descriptor", __LINE__);
  return Require32(first, "block of the volume descriptor sequence", __LINE__);
}

// Sets the tag fields that depend on the image and not on the kind of descriptor. The index must
// be the one under which Write places the descriptor, or the tag would name another block.
void CFSStructureVDS::Prepare(CUDF_DescriptorTag& descriptor, const Placement& at,
                              uint32_t index) const {
  descriptor.SetVersion(GetDescriptorVersion(m_revisionFields->revision));
  descriptor.SetTagLocation(at.firstBlock + index);
}

int CFSStructureVDS::SerialFlag() const { return GetTagSerialFlag(m_revisionFields->specialMode); }

uint8_t CFSStructureVDS::OsClassByte() const { return static_cast<uint8_t>(m_osClass); }

// Without an identifier the field keeps what the descriptor's constructor put there, and no error
// is raised. The buffer's length is in bytes and is halved because a UTF-16 unit takes two: 22
// bytes are 11 units.
void CFSStructureVDS::WriteIdentifier(unsigned char* field, uint32_t n) const {
  if (!m_volumeIdentifier || !m_volumeIdentifier->GetData()) return;
  MakeDString(m_volumeIdentifier->GetData(), m_volumeIdentifier->GetLength() / 2, field, n,
              m_rules.keepsPlainName);
}

// Turns a block counted from the start of the volume into one counted from the start of the
// partition. The space bitmap and the metadata files are recorded this way; the sparing tables and
// the integrity sequence keep their volume blocks.
int64_t CFSStructureVDS::BlockInPartition(const IFSStructureUDF& structure,
                                          const Placement& at) const {
  const SectorAddress sector(GetStructureBlock(structure, at.pm, at.blockSize));
  return m_partition->ToBlock(sector).GetBlock();
}

void CFSStructureVDS::FillPrimary(CUDF_PrimaryVolumeDescriptor& pvd, const Placement& at) const {
  Prepare(pvd, at, kPrimary);
  PrimaryVolumeDescriptorBody& body = pvd.GetBody();
  body.volumeDescriptorSequenceNumber = kPrimary;
  // Done before the time is examined, because the early return below must not cost the volume its
  // name.
  WriteIdentifier(body.volumeIdentifier, sizeof body.volumeIdentifier);
  std::tm local{};
  // A time that has no local form leaves the recording time and the volume set unnamed.
  if (!m_recordingTime.GetLocalTm(&local)) return;
  MakeVolumeSetIdentifier(local, body.volumeSetIdentifier, sizeof body.volumeSetIdentifier);
  body.recordingDateAndTime = MakeUdfTimestamp(local);
}

void CFSStructureVDS::FillImplementationUse(CUDF_ImplementationUseVolumeDescriptor& iuvd,
                                            const Placement& at) const {
  Prepare(iuvd, at, kImplementationUse);
  ImplementationUseVolumeDescriptorBody& body = iuvd.GetBody();
  body.volumeDescriptorSequenceNumber = kImplementationUse;
  SetIdentifierRevision(m_revisionFields->revision, body.implementationIdentifier);
  // The name comes from the same buffer as in the primary and the logical volume descriptor, so
  // the three agree as far as their field sizes allow.
  WriteIdentifier(body.logicalVolumeIdentifier, sizeof body.logicalVolumeIdentifier);
}

// Returns false, without adding an error, when the rules ask for a space bitmap and none was
// referenced.
bool CFSStructureVDS::FillPartition(CUDF_PartitionDescriptor& pd, const Placement& at) const {
  Prepare(pd, at, kPartition);
  pd.SetContentsRevision(m_revisionFields->revision);
  PartitionDescriptorBody& body = pd.GetBody();
  body.volumeDescriptorSequenceNumber = kPartition;
  body.accessType = m_rules.accessType;
  // Block 0 of the partition, converted to a sector, gives the partition's start on the volume.
  const BlockAddress firstBlock(m_partition->GetNumber(), 0);
  body.partitionStartingLocation =
      Require32(m_partition->ToSector(firstBlock).GetSector(), "partition start sector", __LINE__);
  body.partitionLength = Require32(m_partition->GetLength(), "partition length", __LINE__);
  // Without a bitmap the partition contents use keeps the values it was constructed with.
  if (!m_rules.usesSpaceBitmap) return true;
  const IFSStructureUDF* bitmap = m_references.spaceBitmap;
  if (!bitmap) return false;
  // The bitmap structure reports its bare descriptor size, while the extent is recorded in whole
  // blocks: with blocks of 2048 bytes, 12524 bytes become 14336.
  const int64_t bitmapBytes = RoundUpToBlocks(bitmap->GetSize(at.pm, at.blockSize), at.blockSize);
  body.partitionContentsUse.unallocatedSpaceBitmapLength =
      Require32(bitmapBytes, "space bitmap length", __LINE__);
  body.partitionContentsUse.unallocatedSpaceBitmapPosition =
      Require32(BlockInPartition(*bitmap, at), "space bitmap block", __LINE__);
  return true;
}

// Fills the fixed fields first and adds the partition maps last, since the maps can change the
// file set's partition reference that is set here.
bool CFSStructureVDS::FillLogicalVolume(CUDF_LogicalVolumeDescriptor& lvd,
                                        const Placement& at) const {
  Prepare(lvd, at, kLogicalVolume);
  LogicalVolumeDescriptorBody& body = lvd.GetBody();
  body.volumeDescriptorSequenceNumber = kLogicalVolume;
  WriteIdentifier(body.logicalVolumeIdentifier, sizeof body.logicalVolumeIdentifier);
  body.logicalBlockSize = Require32(at.blockSize, "logical block size", __LINE__);
  SetIdentifierRevision(m_revisionFields->revision, body.domainIdentifier);

  const CFSStructurePartitionMember& fileSet = *m_references.fileSet;
  BlockAddress fileSetAddress;
  // Gives the address within the partition the file set belongs to, not a block of the volume.
  GetStructureBlockAddress(fileSetAddress, fileSet, at.pm, at.blockSize);
  body.fileSetDescriptorExtentLength =
      Require32(fileSet.GetSize(at.pm, at.blockSize), "file set descriptor length", __LINE__);
  body.fileSetDescriptorLogicalBlockNumber =
      Require32(fileSetAddress.GetBlock(), "file set descriptor block", __LINE__);
  // Provisional for sparable and metadata partitions: AddSparableMap sets it to 0 and
  // AddMetadataMap to 1. For a plain or virtual partition the number from the address stays.
  body.fileSetDescriptorPartitionReferenceNumber = static_cast<uint16_t>(fileSetAddress.GetPartition());

  const IFSStructureUDF& integrity = *m_references.integrityExtent;
  body.integritySequenceExtent.length =
      Require32(integrity.GetSize(at.pm, at.blockSize), "integrity sequence length", __LINE__);
  // The integrity sequence is located by its block on the volume, unlike the file set above.
  body.integritySequenceExtent.location = Require32(
      GetStructureBlock(integrity, at.pm, at.blockSize), "integrity sequence block", __LINE__);
  return AddPartitionMaps(lvd, at);
}

// Sparable and virtual partitions never meet revision 1.02 here: the constructor refused them.
bool CFSStructureVDS::AddPartitionMaps(CUDF_LogicalVolumeDescriptor& lvd,
                                       const Placement& at) const {
  // The order of the maps fixes their reference numbers. The physical partition, sparable or type
  // 1, comes first as 0; a virtual or a metadata map follows as 1.
  const uint32_t type = m_revisionFields->partitionType;
  if (type == kPartitionSparable) {
    if (!m_references.sparingTable1 || !m_references.sparingTable2) return false;
    AddSparableMap(lvd, at);
  } else {
    RequireMap(lvd.SetType1Map(), kType1MapLine);
  }
  // The second map matches CFSStructureVAT::kVirtualPartitionNumber, the number that the table
  // puts into virtual addresses.
  if (type == kPartitionVirtual) {
    RequireMap(lvd.AddVirtualMap(OsClassByte(), m_revisionFields->revision), kVirtualMapLine);
  }
  if (m_rules.usesMetadataPartition) {
    // The file and its mirror are both required, whereas the metadata bitmap may be missing and is
    // handled in AddMetadataMap.
    if (!m_references.metadataFile || !m_references.metadataMirrorFile) return false;
    AddMetadataMap(lvd, at);
  }
  return true;
}

void CFSStructureVDS::AddSparableMap(CUDF_LogicalVolumeDescriptor& lvd, const Placement& at) const {
  const IFSStructureUDF& table1 = *m_references.sparingTable1;
  const IFSStructureUDF& table2 = *m_references.sparingTable2;
  // One size is recorded for both tables, so the two must be equally large; it is taken from the
  // first.
  const uint32_t tableSize =
      Require32(table1.GetSize(at.pm, at.blockSize), "sparing table size", __LINE__);
  const uint32_t location1 = Require32(GetStructureBlock(table1, at.pm, at.blockSize),
                                       "block of sparing table 1", __LINE__);
  const uint32_t location2 = Require32(GetStructureBlock(table2, at.pm, at.blockSize),
                                       "block of sparing table 2", __LINE__);
  // The arguments are converted beforehand, so a location that does not fit in 32 bits is reported
  // before the descriptor's maps are touched.
  RequireMap(lvd.AddSparableMap(tableSize, location1, location2, OsClassByte(),
                                m_rules.sparingPacketLength, m_revisionFields->revision),
             kSparableMapLine);
  // The sparable map replaced every other: it is partition reference 0.
  lvd.GetBody().fileSetDescriptorPartitionReferenceNumber = 0;
}

// Must run after the map of the underlying partition has been added. On a sparable partition it
// therefore overrides the reference 0 set by AddSparableMap.
void CFSStructureVDS::AddMetadataMap(CUDF_LogicalVolumeDescriptor& lvd, const Placement& at) const {
  const uint32_t fileLocation = Require32(BlockInPartition(*m_references.metadataFile, at),
                                          "metadata file block", __LINE__);
  const uint32_t mirrorLocation = Require32(
      BlockInPartition(*m_references.metadataMirrorFile, at), "metadata mirror file block", __LINE__);
  const IFSStructureUDF* bitmap = m_references.metadataBitmapFile;
  // The metadata bitmap is optional; without one the map carries the marker kNoBitmapFile in place
  // of a block.
  const uint32_t bitmapLocation =
      bitmap ? Require32(BlockInPartition(*bitmap, at), "metadata bitmap file block", __LINE__)
             : CUDF_Type2MetadataPartitionMap::kNoBitmapFile;
  RequireMap(lvd.AddMetadataMap(fileLocation, mirrorLocation, bitmapLocation, m_duplicateMetadata,
                                m_rules.allocationUnitSize, m_rules.alignmentUnitSize,
                                OsClassByte(), m_revisionFields->revision),
             kMetadataMapLine);
  // The metadata map follows the map of the partition it lies in: it is partition reference 1,
  // where the file set descriptor lives.
  lvd.GetBody().fileSetDescriptorPartitionReferenceNumber = 1;
}

}  // namespace udf
