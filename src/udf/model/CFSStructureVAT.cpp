/*
 * Maps a list of structures to virtual blocks, answers address conversions from that mapping and
 * serialises it as the table of the UDF revision in use. SetMappedStructures supplies the list,
 * BuildVAT turns the structures' positions into a forward array and a reverse hash map, and Write
 * and the conversions read those. GetSize counts the list while Write uses the built entries, so
 * the two agree only after BuildVAT has succeeded for the current list.
 */
#include "udf/model/CFSStructureVAT.h"

#include <algorithm>
#include <limits>

#include "udf/descriptors/CUDF_VAT_150.h"
#include "udf/descriptors/CUDF_VAT_201.h"
#include "udf/descriptors/DString.h"
#include "udf/descriptors/NameBufferToBigEndianUtf16.h"
#include "udf/descriptors/NameRules.h"
#include "udf/model/CTeskerError.h"
#include "udf/model/IDataReceiver.h"
#include "udf/model/IPositionManager.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CFSStructureVAT";
constexpr int32_t kTableLine = 220;
constexpr int32_t kOutOfMemory = -1;
constexpr int64_t kTrailerEntries = 9;
constexpr int64_t kHeaderEntries = 38;
// An entry of all ones marks an unused virtual block; no block at or above it can be recorded.
constexpr int64_t kFirstUnrecordableBlock = std::numeric_limits<uint32_t>::max();

uint32_t Low32(uint64_t count) { return static_cast<uint32_t>(count); }

}  // namespace

CFSStructureVAT::CFSStructureVAT(const RevisionFields* revisionFields, uint32_t osClass,
                                 const CFileSystemNameBuffer* volumeId, bool allowUnicodeLabels,
                                 IPartition* physicalPartition)
    : CFSStructurePartitionMember(L"Virtual Allocation Table", physicalPartition),
      m_revisionFields(revisionFields),
      m_osClass(osClass),
      m_volumeId(volumeId),
      m_allowUnicodeLabels(allowUnicodeLabels) {}

CFSStructureVAT::~CFSStructureVAT() = default;

// Leaves a mapping built earlier in place, so BuildVAT has to run again before the conversions or
// Write reflect the new list.
void CFSStructureVAT::SetMappedStructures(std::vector<IFSStructureUDF*> structures,
                                          uint64_t numberOfDirectories, uint64_t numberOfFiles) {
  m_mappedStructures = std::move(structures);
  m_numberOfDirectories = numberOfDirectories;
  m_numberOfFiles = numberOfFiles;
}

// Starts from empty maps, so it can be repeated after the layout moves. A caller must stop on
// false, because the entries made before the failure stay and the look-ups answer from them.
bool CFSStructureVAT::BuildVAT(const IPositionManager& pm, int64_t blockSize) {
  m_entries = std::make_unique<CDynArray<unsigned int>>();
  m_entries->reserve(m_mappedStructures.size());
  m_reverseMap.clear();
  m_reverseMap.reserve(m_mappedStructures.size());
  const IPartition& physical = *GetPartition();
  for (const IFSStructureUDF* structure : m_mappedStructures) {
    // With blocks of 2048 bytes, position 614400 is sector 300; the partition then turns that
    // sector into its own block number.
    const SectorAddress sector(pm.GetPosition(structure) / blockSize);
    if (!physical.ContainsSector(sector)) return false;
    const int64_t block = physical.ToBlock(sector).GetBlock();
    if (block >= kFirstUnrecordableBlock) return false;
    const auto virtualBlock = static_cast<int64_t>(m_entries->size());
    // Two structures in one block would give one virtual block two meanings.
    if (!m_reverseMap.emplace(block, virtualBlock).second) return false;
    m_entries->push_back(static_cast<unsigned int>(block));
  }
  return true;
}

int64_t CFSStructureVAT::GetSize(const IPositionManager&, int64_t) const {
  const auto count = static_cast<int64_t>(m_mappedStructures.size());
  const UdfRevision revision = m_revisionFields->revision;
  if (revision <= kUdf102) return 0;
  // An entry takes 4 bytes and the fixed part is counted in entries too: ten structures need 4 *
  // (10 + 9) = 76 bytes for 1.50 and 4 * (10 + 38) = 192 for later revisions.
  return 4 * (count + (revision == kUdf150 ? kTrailerEntries : kHeaderEntries));
}

std::unique_ptr<CUDF_AbstractVAT> CFSStructureVAT::MakeTable() const {
  const UdfRevision revision = m_revisionFields->revision;
  if (revision <= kUdf102) return nullptr;
  if (revision == kUdf150) return std::make_unique<CUDF_VAT_150>(m_osClass);
  // The second argument stops at 2.50, so a later revision passes itself first and 2.50 second.
  auto table = std::make_unique<CUDF_VAT_201>(revision, std::min(revision, kUdf250));
  table->SetCounts(Low32(m_numberOfFiles), Low32(m_numberOfDirectories));
  const std::vector<unsigned char> units = NameBufferToBigEndianUtf16(m_volumeId);
  const auto length = static_cast<uint32_t>(units.size());
  const bool want8 =
      KeepsPlainName(units.data(), length, m_revisionFields->specialMode, m_allowUnicodeLabels);
  // A cut identifier is still the best the field can hold.
  MakeDString(units.data(), length / 2, table->VolumeIdentifierField(),
              CUDF_VAT_201::kVolumeIdentifierSize, want8);
  return table;
}

// An unbuilt mapping gives false without an error; a revision that has no table, or a buffer that
// was not created, is recorded as out of memory.
bool CFSStructureVAT::Write(const IPositionManager&, IDataReceiver& receiver, int64_t) {
  if (!m_entries) return false;
  std::unique_ptr<CUDF_AbstractVAT> table = MakeTable();
  uint32_t size = 0;
  std::unique_ptr<unsigned char[]> buffer;
  if (table) {
    table->SetEntries(*m_entries);
    buffer = table->CreateBuffer(size);
  }
  if (!buffer) {
    ERRAdd(CTeskerError(kSourceFile, kTableLine, kOutOfMemory));
    return false;
  }
  return receiver.Receive(buffer.get(), size);
}

int64_t CFSStructureVAT::LookUpEntry(int64_t virtualBlock) const {
  if (!m_entries || virtualBlock < 0 || virtualBlock >= GetEntryCount()) return -1;
  // The unsigned entry is widened to 64 bits, so no recorded block can be mistaken for -1.
  return (*m_entries)[static_cast<size_t>(virtualBlock)];
}

int64_t CFSStructureVAT::GetEntryCount() const {
  return m_entries ? static_cast<int64_t>(m_entries->size()) : 0;
}

bool CFSStructureVAT::ContainsVirtual(const BlockAddress& virtualBlock) const {
  return LookUpEntry(virtualBlock.GetBlock()) != -1;
}

// Once the table is built, a virtual block without an entry yields block -1, so callers ask
// ContainsVirtual first.
BlockAddress CFSStructureVAT::ToPhysical(const BlockAddress& virtualBlock) const {
  if (!m_entries) return BlockAddress(0, 0);
  return BlockAddress(GetPartition()->GetNumber(), LookUpEntry(virtualBlock.GetBlock()));
}

// Compares the block number alone; the partition number in the address is not looked at.
bool CFSStructureVAT::ContainsPhysical(const BlockAddress& physicalBlock) const {
  return m_entries && m_reverseMap.count(physicalBlock.GetBlock()) != 0;
}

BlockAddress CFSStructureVAT::ToVirtual(const BlockAddress& physicalBlock) const {
  const auto mapped = m_reverseMap.find(physicalBlock.GetBlock());
  if (mapped == m_reverseMap.end()) return BlockAddress(0, 0);
  return BlockAddress(kVirtualPartitionNumber, mapped->second);
}

}  // namespace udf
