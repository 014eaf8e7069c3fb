/*
 * Collects what the entry of one file records and turns it into a single block when asked. Links
 * and extents are added first; Write and BuildForFixation then both go through Build, which looks
 * up addresses in the position manager and so needs the final layout. CheckDescriptorFitsBlock
 * asks for the length without building anything. All three report a descriptor longer than the
 * block under the entry's name, but end differently: false, an empty optional or an exception.
 */
#include "udf/model/CFSStructureFE.h"

#include <algorithm>
#include <sstream>

#include "portable/CTextError.h"
#include "udf/model/IDataReceiver.h"
#include "udf/descriptors/IcbTagRecord.h"
#include "udf/descriptors/NameBufferToWideString.h"
#include "udf/settings/ParameterRules.h"
#include "udf/model/StructureBlocks.h"
#include "udf/model/WriteZeros.h"
#include "udf/model/udf_exception.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CFSStructureFE";
constexpr int32_t kInternalError = -2;
constexpr uint32_t kErrorIconResource = 32513;
// Ids below this are the root's and its streams' own, recorded as they are.
constexpr uint64_t kReservedUniqueIds = 16;

}  // namespace

// The settings are filled in the order of their members, and the wide arguments are narrowed on
// the way: osClass and fileType keep 8 bits, icbFlags 16. A fileType of 260 would be held as 4 and
// count as a directory.
CFSStructureFE::CFSStructureFE(IPartition* partition,
                               const RevisionFields* revisionFields, bool extended,
                               bool withExtendedAttributes, uint32_t osClass, uint32_t fileType,
                               uint32_t icbFlags, const FileEntryTimes& times, uint64_t uniqueId,
                               uint8_t entryFlag, const CFileSystemNameBuffer* name,
                               bool makeWritable)
    : CFSStructurePartitionMember(partition),
      m_settings{revisionFields,
                 times,
                 static_cast<uint8_t>(osClass),
                 static_cast<uint8_t>(fileType),
                 static_cast<uint16_t>(icbFlags),
                 makeWritable,
                 withExtendedAttributes,
                 extended},
      m_uniqueId(uniqueId),
      m_entryFlag(entryFlag),
      m_name(name) {}

std::wstring CFSStructureFE::GetName() const {
  return NameBufferToWideString(L"File Entry: ", &m_name);
}

int64_t CFSStructureFE::GetSize(const IPositionManager&, int64_t blockSize) const {
  return blockSize;
}

bool CFSStructureFE::Write(const IPositionManager& pm, IDataReceiver& receiver,
                           int64_t blockSize) {
  // The receiver gets nothing until the descriptor is built and its length is checked, so a
  // failure up to there leaves no partial block behind.
  const std::optional<std::vector<unsigned char>> bytes = Build(pm, blockSize);
  if (!bytes) return false;
  const auto length = static_cast<int64_t>(bytes->size());
  if (length > blockSize) {
    ReportDescriptorTooLong(length, blockSize, __LINE__);
    return false;
  }
  // A descriptor of 300 bytes in a block of 2048 is followed by 1748 zeros. They are not sent when
  // the receiver refuses the descriptor.
  return receiver.Receive(bytes->data(), length) && WriteZeros(receiver, blockSize - length);
}

// The count starts at 0 and Build passes on its current value, so the links must be complete
// before the entry is built.
void CFSStructureFE::AddLink() { ++m_linkCount; }

bool CFSStructureFE::IsDirectory() const { return m_settings.fileType == kDirectoryFileType; }

bool CFSStructureFE::IsRealTimeFile() const { return m_settings.fileType == kRealTimeFileType; }

// Tests the one bit, since icbFlags may carry others beside it.
bool CFSStructureFE::IsStream() const { return (m_settings.icbFlags & kIcbStreamFlag) != 0; }

uint64_t CFSStructureFE::GetWrittenUniqueId() const {
  // An id of 5 is answered as 5. An id of 20 with a next unique id of 100 goes to MapUniqueId as
  // 120, and the answer changes if the next unique id rises later.
  if (m_uniqueId < kReservedUniqueIds) return m_uniqueId;
  return MapUniqueId(static_cast<uint64_t>(m_settings.revisionFields->nextUniqueId) + m_uniqueId);
}

void CFSStructureFE::InsertExtentAfter(std::unique_ptr<IExtent> extent,
                                       const IFSStructureUDF* after) {
  // The end is the default: an extent goes there when after is null or when no extent covers that
  // structure.
  auto position = m_extents.end();
  if (after) {
    const auto covering = std::find_if(m_extents.begin(), m_extents.end(), [after](const auto& e) {
      return e->GetStructure() == after;
    });
    // Directly behind the first match: with extents A and B, inserting after A's structure gives
    // A, new, B.
    if (covering != m_extents.end()) position = covering + 1;
  }
  m_extents.insert(position, std::move(extent));
}

int64_t CFSStructureFE::GetRecordedLength(const IPositionManager& pm, int64_t blockSize) const {
  int64_t length = 0;
  for (const auto& extent : m_extents) {
    // Extents of other types hold no recorded data and are left out: recorded extents of 4096 and
    // 100 bytes with an unrecorded one of 2048 between them give 4196.
    if (extent->GetType() == kExtentRecordedAndAllocated) length += extent->GetLength(pm, blockSize);
  }
  return length;
}

std::optional<std::vector<unsigned char>> CFSStructureFE::BuildForFixation(
    const IPositionManager& pm, int64_t blockSize) const {
  std::optional<std::vector<unsigned char>> bytes = Build(pm, blockSize);
  // An empty result from Build is handed on as it is, without an error added here.
  if (bytes && static_cast<int64_t>(bytes->size()) > blockSize) {
    ReportDescriptorTooLong(static_cast<int64_t>(bytes->size()), blockSize, __LINE__);
    return std::nullopt;
  }
  return bytes;
}

void CFSStructureFE::CheckDescriptorFitsBlock(const IPositionManager& pm, int64_t blockSize) const {
  const int64_t length = GetFileEntryDescriptorLength(m_settings, ExtentSpan(), pm, blockSize);
  // A descriptor that fills the block exactly still fits.
  if (length <= blockSize) return;
  ReportDescriptorTooLong(length, blockSize, __LINE__);
  // The error is added before the throw because the exception carries only the code, not the
  // entry's name or the lengths.
  throw udf_exception(kInternalError);
}

std::optional<std::vector<unsigned char>> CFSStructureFE::Build(const IPositionManager& pm,
                                                               int64_t blockSize) const {
  // The address is looked up at each call rather than kept, so the descriptor follows the entry
  // when the layout moves it.
  BlockAddress ownAddress;
  GetStructureBlockAddress(ownAddress, *this, pm, blockSize);
  return BuildFileEntryDescriptor(m_settings, ownAddress, m_linkCount, GetWrittenUniqueId(),
                                  ExtentSpan(), pm, blockSize);
}

std::span<const std::unique_ptr<IExtent>> CFSStructureFE::ExtentSpan() const {
  // A view into m_extents, valid only until the next InsertExtentAfter.
  return {m_extents.data(), m_extents.size()};
}

// The caller passes its own place as line, so the error shows which of the three checks refused
// the entry.
void CFSStructureFE::ReportDescriptorTooLong(int64_t length, int64_t blockSize,
                                             int32_t line) const {
  std::wostringstream text;
  text << L"The file entry of \"" << NameBufferToWideString(&m_name) << L"\" needs " << length
       << L" bytes to describe the extents of its data, more than its block of " << blockSize
       << L" bytes holds.";
  ERRAdd(CTextError(text.str().c_str(), kSourceFile, line, 0, nullptr, 1, kErrorIconResource));
}

// Every file has one of these, drawn from a pool in steps of 8 bytes: 8 bytes more are 8 MB
// more at a million files.
static_assert(sizeof(CFSStructureFE) <= 128);

}  // namespace udf
