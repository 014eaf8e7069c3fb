/*
 * Turns a file's settings and extents into the bytes of its file entry, and predicts their length
 * without building them. The entry is always assembled in the extended form: fixed fields first,
 * then one or more descriptors for each extent, then the lengths summed on the way, and last the
 * optional extended attributes. When the plain form is wanted, the finished entry is converted.
 * The builder and the length prediction share the choice of descriptor form, the attribute space
 * and the rule for splitting extents, so a change to one of these must hold for both.
 */
#include "udf/descriptors/BuildFileEntryDescriptor.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "udf/descriptors/AllocationDescriptors.h"
#include "udf/model/CTeskerError.h"
#include "udf/descriptors/CUDFDVDCGMSInfo.h"
#include "udf/descriptors/CUDFFreeEASpaceAttribute.h"
#include "udf/descriptors/CUDF_ExtendedAttributeHeaderDescriptor.h"
#include "udf/descriptors/CUDF_FileEntry_Impl.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/descriptors/FileEntryConversion.h"
#include "udf/model/udf_exception.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CFSStructureFE";
// Refuse passes these numbers on as the line of the reported error. They are fixed and do not
// follow the lines of this code.
constexpr int32_t kShortDescriptorLine = 413;
constexpr int32_t kLongDescriptorLine = 438;
constexpr int32_t kConversionLine = 530;
constexpr int32_t kOutOfMemory = -1;
constexpr int32_t kInternalError = -2;
constexpr int32_t kExtendedAttributesNotKept = 2;

// Read and execute for owner, group and others; making writable adds write, change of
// attributes and deletion for all three.
constexpr uint32_t kReadAndExecute = 0x14A5;
// Each class of user has five bits, with others lowest. Read and execute is 00101 three times
// over, this value is 11010 three times over, and together they set all fifteen bits.
constexpr uint32_t kWriteChangeAndDelete = 0x6B5A;
constexpr uint32_t kMaxLinkCount = 0xFFFF;

// Values 1, 2 and 3 in the low two bits all select the long form.
bool UsesLongDescriptors(uint32_t icbFlags) { return (icbFlags & 3) != 0; }

uint16_t WrittenIcbFlags(uint32_t icbFlags) {
  const uint16_t form =
      UsesLongDescriptors(icbFlags) ? kIcbLongAllocationDescriptors : kIcbShortAllocationDescriptors;
  // The requested form is replaced by the one really written, so a reader parses the descriptors
  // at the right size. The flags outside the mask pass through unchanged.
  return static_cast<uint16_t>((icbFlags & ~uint32_t{kIcbAllocationFormMask}) | form);
}

TimestampRecord TimestampOf(const CPortableTime& time) {
  std::tm local{};
  // A time no calendar can show leaves the timestamp zero.
  if (!time.GetLocalTm(&local)) return TimestampRecord{};
  // tm_gmtoff is in seconds east of UTC and the timestamp takes minutes: two hours east is 7200
  // seconds, passed as 120.
  return MakeUdfTimestamp(local, static_cast<int32_t>(local.tm_gmtoff / 60));
}

// An entry mostly carries one time several times over, and each conversion to local time looks
// up the time zone: each distinct time of one entry is converted once.
class LocalTimestamps {
 public:
  TimestampRecord Of(const CPortableTime& time) {
    // Only the filled slots are searched. The unused ones hold time 0 with an empty timestamp, and
    // would otherwise match a real time of 0.
    const auto done = std::find_if(m_converted.begin(), m_converted.begin() + m_count,
                                   [&](const auto& converted) { return converted.first == time.GetTime(); });
    if (done != m_converted.begin() + m_count) return done->second;
    const TimestampRecord record = TimestampOf(time);
    // Four slots are enough for the four times FillFixedFields asks for. A further distinct time
    // would still be converted correctly, just not remembered.
    if (m_count < m_converted.size()) m_converted[m_count++] = {time.GetTime(), record};
    return record;
  }

 private:
  std::array<std::pair<int64_t, TimestampRecord>, 4> m_converted{};
  size_t m_count = 0;
};

template <class Record>
std::span<const unsigned char> BytesOf(const Record& record) {
  return {reinterpret_cast<const unsigned char*>(&record), sizeof record};
}

// Records the error and answers false, so that a failing step can report and return in one
// statement.
bool Refuse(int32_t line, int32_t code) {
  ERRAdd(CTeskerError(kSourceFile, line, code));
  return false;
}

bool AppendDescriptor(CUDF_ExtendedFileEntry& entry, bool longForm, int64_t length, int type,
                      const BlockAddress& address) {
  // The narrowing loses nothing, because AppendExtent passes runs no longer than
  // LargestExtentLength, or zero.
  const auto length32 = static_cast<uint32_t>(length);
  if (longForm) {
    if (!entry.AppendAllocationDescriptor(
            BytesOf(MakeLongAllocationDescriptor(length32, type, address)))) {
      return Refuse(kLongDescriptorLine, kOutOfMemory);
    }
    return true;
  }
  // The short form has no partition field, so only the block number of the address is written.
  const auto block = static_cast<uint32_t>(address.GetBlock());
  if (!entry.AppendAllocationDescriptor(
          BytesOf(MakeShortAllocationDescriptor(length32, type, block)))) {
    return Refuse(kShortDescriptorLine, kOutOfMemory);
  }
  return true;
}

// One descriptor for each run of at most the largest extent length, each run starting in the
// block behind the one before; the length field of a descriptor must never reach the type bits.
bool AppendExtent(CUDF_ExtendedFileEntry& entry, const IExtent& extent, bool longForm,
                  const IPositionManager& pm, int64_t blockSize, int64_t& recordedLength) {
  const int64_t length = extent.GetLength(pm, blockSize);
  // An empty extent still takes one descriptor, as CountAllocationDescriptors assumes. It is never
  // asked for an address.
  if (length <= 0) return AppendDescriptor(entry, longForm, 0, 0, BlockAddress());
  BlockAddress address;
  extent.GetBlockAddress(address, pm, blockSize);
  const int type = extent.GetType();
  // Space that is allocated but not recorded gets its descriptors, yet adds nothing to the lengths
  // of the entry.
  if (type == kExtentRecordedAndAllocated) recordedLength += length;
  const int64_t largest = LargestExtentLength(blockSize);
  // An extent of 3 GiB in blocks of 2048 bytes takes four descriptors: three of 1073739776 bytes
  // and one of 6144, starting 0, 524287, 1048574 and 1572861 blocks into it. The step is a whole
  // number of blocks, so the division for the start block leaves no remainder.
  for (int64_t offset = 0; offset < length; offset += largest) {
    const BlockAddress start(address.GetPartition(), address.GetBlock() + offset / blockSize);
    if (!AppendDescriptor(entry, longForm, std::min(largest, length - offset), type, start)) {
      return false;
    }
  }
  return true;
}

CUDF_ExtendedAttributeHeaderDescriptor MakeExtendedAttributeSpace(const RevisionFields& fields,
                                                                  uint32_t location) {
  const UdfRevision revision = fields.revision;
  CUDF_ExtendedAttributeHeaderDescriptor header(GetTagSerialFlag(fields.specialMode),
                                                revision >= kUdf200);
  header.SetVersion(GetDescriptorVersion(revision));
  header.SetTagLocation(location);
  auto freeSpace = std::make_unique<CUDFFreeEASpaceAttribute>();
  auto copyControl = std::make_unique<CUDFDVDCGMSInfo>(0, 0);
  // The revision is set on both attributes before they are moved into the header, which leaves
  // these pointers empty.
  freeSpace->SetIdentifierRevision(revision);
  copyControl->SetIdentifierRevision(revision);
  header.AddAttribute(std::move(freeSpace));
  header.AddAttribute(std::move(copyControl));
  return header;
}

// The attribute header takes its tag location from the entry, so that must be set before this
// runs. Failure here throws, unlike a failed descriptor, which makes the builder return nothing.
void AddExtendedAttributes(CUDF_ExtendedFileEntry& entry, const RevisionFields& fields) {
  CUDF_ExtendedAttributeHeaderDescriptor header =
      MakeExtendedAttributeSpace(fields, entry.GetTagLocation());
  uint32_t size = 0;
  const std::unique_ptr<unsigned char[]> bytes = header.UpdateAndSerialize(size);
  if (!bytes || !entry.SetExtendedAttributes({bytes.get(), size})) {
    throw udf_exception(kExtendedAttributesNotKept);
  }
}

void FillFixedFields(CUDF_ExtendedFileEntry& entry, const FileEntrySettings& settings,
                     uint32_t linkCount, uint64_t uniqueId) {
  auto& fields = entry.Fields();
  fields.icbTag.fileType = static_cast<uint8_t>(settings.fileType);
  fields.icbTag.flags = WrittenIcbFlags(settings.icbFlags);
  fields.permissions = kReadAndExecute | (settings.makeWritable ? kWriteChangeAndDelete : 0);
  // The field holds 16 bits: an entry named more often says so as far as the field can.
  fields.fileLinkCount = static_cast<uint16_t>(std::min(linkCount, kMaxLinkCount));
  fields.uniqueId = uniqueId;
  const FileEntryTimes& times = settings.times;
  LocalTimestamps timestamps;
  fields.accessTime = timestamps.Of(times.Access());
  fields.modificationTime = timestamps.Of(times.Modification());
  fields.creationTime = timestamps.Of(times.Earliest());
  fields.attributeTime = timestamps.Of(times.Attribute());
}

void SetLengths(CUDF_ExtendedFileEntry& entry, int64_t recordedLength, int64_t blockSize) {
  auto& fields = entry.Fields();
  fields.informationLength = static_cast<uint64_t>(recordedLength);
  fields.objectSize = static_cast<uint64_t>(recordedLength);
  // Rounds up to whole blocks: 2049 bytes in blocks of 2048 count as 2.
  fields.logicalBlocksRecorded = static_cast<uint64_t>((recordedLength + blockSize - 1) / blockSize);
}

// Works on the common base, so both forms of entry go through here. Update must come after the
// last change to the descriptor and before its size is taken and its bytes are written.
std::vector<unsigned char> Serialise(CUDF_DescriptorTag& descriptor) {
  descriptor.Update();
  std::vector<unsigned char> bytes(descriptor.GetSize());
  descriptor.WriteTo(bytes.data());
  return bytes;
}

}  // namespace

std::optional<std::vector<unsigned char>> BuildFileEntryDescriptor(
    const FileEntrySettings& settings, const BlockAddress& ownAddress, uint32_t linkCount,
    uint64_t uniqueId, std::span<const std::unique_ptr<IExtent>> extents,
    const IPositionManager& pm, int64_t blockSize) {
  // The pointer in the settings defaults to null and is not checked here, so it must be set before
  // the call.
  const RevisionFields& fields = *settings.revisionFields;
  const auto osClass = static_cast<uint8_t>(settings.osClass);
  const int serialFlag = GetTagSerialFlag(fields.specialMode);
  CUDF_ExtendedFileEntry extended(osClass, serialFlag);
  extended.SetTagLocation(static_cast<uint32_t>(ownAddress.GetBlock()));
  extended.SetVersion(GetDescriptorVersion(fields.revision));
  FillFixedFields(extended, settings, linkCount, uniqueId);

  const bool longForm = UsesLongDescriptors(settings.icbFlags);
  int64_t recordedLength = 0;
  for (const auto& extent : extents) {
    if (!AppendExtent(extended, *extent, longForm, pm, blockSize, recordedLength)) {
      return std::nullopt;
    }
  }
  // Has to follow the loop, since the recorded length is complete only after the last extent.
  SetLengths(extended, recordedLength, blockSize);
  if (settings.withExtendedAttributes) AddExtendedAttributes(extended, fields);
  if (settings.extended) return Serialise(extended);

  CUDF_FileEntry plain(osClass, serialFlag);
  if (!ConvertToFileEntry(extended, plain)) {
    Refuse(kConversionLine, kInternalError);
    return std::nullopt;
  }
  return Serialise(plain);
}

// Must count exactly as AppendExtent writes: the 3 GiB extent above adds 4 times 8 bytes in the
// short form, or 4 times 16 in the long one.
int64_t GetFileEntryDescriptorLength(const FileEntrySettings& settings,
                                     std::span<const std::unique_ptr<IExtent>> extents,
                                     const IPositionManager& pm, int64_t blockSize) {
  int64_t length = settings.extended ? CUDF_ExtendedFileEntry::kFixedSize : CUDF_FileEntry::kFixedSize;
  if (settings.withExtendedAttributes) {
    // Only the size of this header is used and its bytes are never written, so the tag location
    // does not matter.
    length += MakeExtendedAttributeSpace(*settings.revisionFields, 0).GetSize();
  }
  const int64_t descriptorSize = UsesLongDescriptors(settings.icbFlags)
                                     ? sizeof(LongAllocationDescriptorRecord)
                                     : sizeof(ShortAllocationDescriptorRecord);
  for (const auto& extent : extents) {
    length += descriptorSize * CountAllocationDescriptors(extent->GetLength(pm, blockSize), blockSize);
  }
  return length;
}

}  // namespace udf
