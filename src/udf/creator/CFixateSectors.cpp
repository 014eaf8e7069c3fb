#include "udf/creator/CFixateSectors.h"

#include "portable/CTextError.h"
#include "udf/bridge/CFSStructureISOFS.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureVAT.h"
#include "udf/model/ExtUDFFileEntryClone.h"
#include "udf/model/IPositionManager.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/ParameterRules.h"
#include "udfgen/CFileItem.h"
#include "udfgen/ItemExtentSink.h"
#include "udfgen/RecordedExtentsExtension.h"
#include "vexaerr/CVexaErrorList.h"

namespace {
// The host's words for the location of a handed-over entry; the generator never reads them.
constexpr uint32_t kNoLocationWord = 0;
constexpr uint32_t kShown = 0;
constexpr uint32_t kFatal = 1;
constexpr uint32_t kErrorIconResource = 30;
}  // namespace

CFixateSectors::CFixateSectors(FixationPairs pairs, const GeneratorParameters* parameters,
                               const udf::IPositionManager* pm,
                               udf::IPartition* partition,
                               udf::CFSStructureVAT* vat, udf::CFSStructureISOFS* isoBridge)
    : m_pairs(std::move(pairs)), m_parameters(parameters), m_pm(pm),
      m_partition(partition), m_vat(vat), m_isoBridge(isoBridge) {}

bool CFixateSectors::Fixate() {
  if (!ReportPlacement()) return false;
  return !m_isoBridge || PrepareISOBridge();
}

bool CFixateSectors::ReportPlacement() {
  if (m_vat && !m_vat->BuildVAT(*m_pm, m_parameters->bytesPerSector)) return false;
  for (const auto& [item, entry] : m_pairs) {
    if (!ReportItem(item, *entry)) return false;
  }
  return true;
}

// The bridge's meta data was sized before the items had their sectors. Should it come out at
// another size now, everything after it has moved: the positions are taken again, the items are
// told again and the bridge is laid out once more. A size that still changes cannot be placed
// without overlapping what follows, so the fixation fails.
bool CFixateSectors::PrepareISOBridge() {
  const int64_t blockSize = m_parameters->bytesPerSector;
  int64_t planned = m_isoBridge->GetSize(*m_pm, blockSize);
  for (int pass = 0; pass < 2; ++pass) {
    if (!m_isoBridge->PrepareISO(*m_pm, blockSize)) return false;
    const int64_t prepared = m_isoBridge->GetSize(*m_pm, blockSize);
    if (prepared == planned) return true;
    m_pm->InvalidateAt(m_isoBridge);
    if (pass == 0 && !ReportPlacement()) return false;
    planned = prepared;
  }
  ERRAdd(CTextError(L"the ISO 9660 bridge's meta data keeps changing its size; the image cannot be laid out",
                    L"CFixateSectors", __LINE__, kShown, nullptr, kFatal, kErrorIconResource));
  return false;
}

bool CFixateSectors::ReportItem(CFileItem* item, const udf::CFSStructureFE& entry) const {
  item->BeginExtentUpdate();
  // An item that brought its recorded extents keeps them as they are.
  const bool reported =
      item->GetExtension(RecordedExtentsExtension::kType) || ReportExtents(item, entry);
  item->EndExtentUpdate();
  if (!reported) return false;
  if (HandsOverEntries() && item != m_parameters->msInfoFile) {
    HandOverEntry(item, entry);
  }
  return true;
}

bool CFixateSectors::ReportExtents(CFileItem* item, const udf::CFSStructureFE& entry) const {
  const int64_t blockSize = m_parameters->bytesPerSector;
  const auto& extents = entry.GetExtents();
  if (extents.empty()) return false;
  item->SetStartSector(static_cast<uint32_t>(extents.front()->GetStartSector(*m_pm, blockSize)));
  // A host that keeps no extents has nothing to be told beyond the start.
  ItemExtentSink* sink = item->GetExtentSink();
  if (!sink) return true;
  for (const auto& extent : extents) {
    udf::BlockAddress address;
    extent->GetBlockAddress(address, *m_pm, blockSize);
    const ItemExtentRecord record{static_cast<uint64_t>(address.GetBlock()),
                                  static_cast<uint64_t>(extent->GetLength(*m_pm, blockSize)),
                                  address.GetPartition(), 0};
    if (sink->AddExtent(record) != 0) return false;
  }
  return true;
}

// Entries in a metadata partition are not where a later session could refer to them.
bool CFixateSectors::HandsOverEntries() const {
  return m_parameters->msInfoFile &&
         !udf::UsesMetadataPartition(m_parameters->revisionFields, m_parameters->discTypeMask);
}

void CFixateSectors::HandOverEntry(CFileItem* item, const udf::CFSStructureFE& entry) const {
  const int64_t blockSize = m_parameters->bytesPerSector;
  const auto bytes = entry.BuildForFixation(*m_pm, blockSize);
  if (!bytes) return;
  const auto sector = static_cast<uint32_t>(m_pm->GetPosition(&entry) / blockSize);
  ExtUDFFileEntryClone clone(sector, static_cast<uint32_t>(bytes->size()), bytes->data(),
                             kNoLocationWord, kNoLocationWord);
  item->SetExtension(&clone);
}
