#include "udf/creator/CFixateSectors.h"

#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureVAT.h"
#include "udf/model/ExtUDFFileEntryClone.h"
#include "udf/model/IPositionManager.h"
#include "udf/settings/GeneratorParameters.h"
#include "udf/settings/ParameterRules.h"
#include "udfgen/CFileItem.h"
#include "udfgen/ItemExtentSink.h"
#include "udfgen/RecordedExtentsExtension.h"

namespace {
// The host's words for the location of a handed-over entry; the generator never reads them.
constexpr uint32_t kNoLocationWord = 0;
}  // namespace

CFixateSectors::CFixateSectors(FixationPairs pairs, const GeneratorParameters* parameters,
                               const udf::IPositionManager* pm,
                               boost::shared_ptr<udf::IPartition> partition,
                               udf::CFSStructureVAT* vat)
    : m_pairs(std::move(pairs)), m_parameters(parameters), m_pm(pm),
      m_partition(std::move(partition)), m_vat(vat) {}

bool CFixateSectors::Fixate() {
  if (m_vat && !m_vat->BuildVAT(*m_pm, m_parameters->bytesPerSector)) return false;
  for (const auto& [item, entry] : m_pairs) {
    if (!ReportItem(item, *entry)) return false;
  }
  return true;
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
