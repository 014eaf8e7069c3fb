/*
 * Builds the file set descriptor in memory and hands it to the receiver in a single call. Write
 * takes the block addresses from the position manager at that moment, so the layout must be
 * settled before it runs. The revision fields decide the version, the domain flags and whether a
 * stream directory is needed. They are read through a pointer at every call, so they must outlive
 * the object, as must the entries and the volume name. GetSize and Write share one test for the
 * second block.
 */
#include "udf/model/CFSStructureFSD.h"

#include <span>
#include <vector>

#include "udf/descriptors/AllocationDescriptors.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CTeskerError.h"
#include "udf/descriptors/CUDF_FileSetDescriptor.h"
#include "udf/descriptors/CUDF_TerminatingDescriptor.h"
#include "udf/descriptors/DString.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/model/DescriptorWrite.h"
#include "udf/descriptors/EntityIdentifier.h"
#include "udf/model/IDataReceiver.h"
#include "udf/descriptors/NameBufferToBigEndianUtf16.h"
#include "udf/descriptors/NameRules.h"
#include "udf/settings/ParameterRules.h"
#include "udf/model/StructureBlocks.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CFSStructureFSD";
// These numbers are handed to the error list as identifiers of the failure; they do not follow the
// position of the code.
constexpr int32_t kNoStreamDirectoryLine = 93;
constexpr int32_t kFileSetDescriptorLine = 142;
constexpr int32_t kTerminatingDescriptorLine = 182;
constexpr int32_t kInternalError = -2;

// Both protection bits are set together for the three modes named here, and the other modes get 0.
uint8_t DomainFlagsOf(uint32_t specialMode) {
  const bool writeProtected =
      specialMode == kModeDVDVideo || specialMode == kModeDVDPlusVR || specialMode == kModeUnnamed6;
  return writeProtected ? kHardWriteProtect | kSoftWriteProtect : 0;
}

// The entry's first block, described as an extent of one block.
LongAllocationDescriptorRecord IcbOf(const CFSStructureFE& entry, const IPositionManager& pm,
                                     int64_t blockSize) {
  // The address comes from the position manager, so the result holds only for the layout pm
  // describes. The extent length is one block however large the entry is.
  BlockAddress address;
  GetStructureBlockAddress(address, entry, pm, blockSize);
  return MakeLongAllocationDescriptor(static_cast<uint32_t>(blockSize),
                                      kExtentRecordedAndAllocated, address);
}

}  // namespace

CFSStructureFSD::CFSStructureFSD(IPartition* partition,
                                 const RevisionFields* revisionFields,
                                 const CFSStructureFE* rootEntry,
                                 const CFSStructureFE* streamDirectoryEntry,
                                 const std::tm& recordingTime, const CFileSystemNameBuffer* volumeId,
                                 bool allowUnicodeLabels)
    : CFSStructurePartitionMember(L"File Set Descriptor", partition),
      m_revisionFields(revisionFields),
      m_rootEntry(rootEntry),
      m_streamDirectoryEntry(streamDirectoryEntry),
      m_recordingTime(recordingTime),
      m_volumeId(volumeId),
      m_allowUnicodeLabels(allowUnicodeLabels) {}

// With 2048-byte blocks this gives 4096 in the DVD-Video modes and 2048 otherwise.
int64_t CFSStructureFSD::GetSize(const IPositionManager&, int64_t blockSize) const {
  return (EndsWithTerminator() ? 2 : 1) * blockSize;
}

bool CFSStructureFSD::Write(const IPositionManager& pm, IDataReceiver& receiver,
                            int64_t blockSize) {
  const RevisionFields& fields = *m_revisionFields;
  const UdfRevision revision = fields.revision;
  const int serialFlag = GetTagSerialFlag(fields.specialMode);
  BlockAddress ownAddress;
  GetStructureBlockAddress(ownAddress, *this, pm, blockSize);
  const auto block = static_cast<uint32_t>(ownAddress.GetBlock());

  // The descriptor starts out as revision 1.02 needs it; the revision test below changes the
  // version and the domain identifier for other revisions.
  CUDF_FileSetDescriptor descriptor(m_recordingTime, DomainFlagsOf(fields.specialMode), serialFlag);
  descriptor.SetTagLocation(block);
  descriptor.Fields().rootDirectoryIcb = IcbOf(*m_rootEntry, pm, blockSize);
  if (revision != kUdf102) {
    descriptor.SetVersion(GetDescriptorVersion(revision));
    SetIdentifierRevision(revision, descriptor.Fields().domainIdentifier);
  }
  // A missing stream directory entry is refused here, before the receiver has been given anything.
  // Earlier revisions skip the test and leave the field as the constructor set it.
  if (revision >= kUdf200) {
    if (!m_streamDirectoryEntry) {
      ERRAdd(CTeskerError(kSourceFile, kNoStreamDirectoryLine, kInternalError));
      return false;
    }
    descriptor.Fields().systemStreamDirectoryIcb = IcbOf(*m_streamDirectoryEntry, pm, blockSize);
  }
  SetIdentifiers(descriptor);

  const int64_t size = GetSize(pm, blockSize);
  // The vector starts zeroed, so what the descriptors do not fill goes out as zeros.
  std::vector<unsigned char> blocks(static_cast<size_t>(size));
  const std::span<unsigned char> all(blocks);
  const auto firstBlock = all.first(static_cast<size_t>(blockSize));
  if (!PlaceDescriptor(descriptor, firstBlock, kSourceFile, kFileSetDescriptorLine)) return false;
  if (EndsWithTerminator()) {
    CUDF_TerminatingDescriptor terminator(serialFlag);
    terminator.SetVersion(GetDescriptorVersion(revision));
    // A descriptor tag records the block it lies in, so the terminator names the block after the
    // file set descriptor: 257 when that one is at 256.
    terminator.SetTagLocation(block + 1);
    const auto secondBlock = all.subspan(static_cast<size_t>(blockSize));
    if (!PlaceDescriptor(terminator, secondBlock, kSourceFile, kTerminatingDescriptorLine)) {
      return false;
    }
  }
  // Both descriptors are in place by now, so a failure in either has sent no partial output.
  return receiver.Receive(blocks.data(), size);
}

// GetSize and Write must both ask this method: a terminator without the second block in the size
// would have no room in the buffer.
bool CFSStructureFSD::EndsWithTerminator() const {
  return IsDvdVideoMode(m_revisionFields->specialMode);
}

// The one volume name fills both the logical volume identifier and the file set identifier, with
// the same choice of character width for both.
void CFSStructureFSD::SetIdentifiers(CUDF_FileSetDescriptor& descriptor) const {
  const std::vector<unsigned char> units = NameBufferToBigEndianUtf16(m_volumeId);
  // The length counts bytes, while MakeDString takes 16-bit units, hence the halving below: a
  // five-letter name is 10 bytes and 5 units.
  const auto length = static_cast<uint32_t>(units.size());
  const bool want8 = KeepsPlainName(units.data(), length, m_revisionFields->specialMode,
                                    m_allowUnicodeLabels);
  FileSetBodyRecord& fields = descriptor.Fields();
  // A cut identifier is still the best the field can hold.
  MakeDString(units.data(), length / 2, fields.logicalVolumeIdentifier,
              sizeof fields.logicalVolumeIdentifier, want8);
  MakeDString(units.data(), length / 2, fields.fileSetIdentifier, sizeof fields.fileSetIdentifier,
              want8);
}

}  // namespace udf
