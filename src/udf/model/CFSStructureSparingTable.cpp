/*
 * Produces a sparing table in which the spare packets are listed as free, with their number and
 * length taken from the revision fields and the disc type. Write asks the position manager for the
 * blocks of the table and of the spare area, fills a layout object and passes it to the shared
 * descriptor writer. The spare area must be set and both structures must have positions before
 * Write runs.
 */
#include "udf/model/CFSStructureSparingTable.h"

#include "udf/creator/LayoutFault.h"
#include "udf/descriptors/CUDF_SparingTableLayout.h"
#include "udf/descriptors/DescriptorTagRules.h"
#include "udf/model/DescriptorWrite.h"
#include "udf/model/StructureBlocks.h"
#include "udf/settings/ParameterRules.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CFSStructureSparingTable";
constexpr const char* kWriteMethod = "CFSStructureSparingTable::Write()";

uint32_t Require32(int64_t value, const char* what, int32_t line) {
  return RequireUint32(value, what, kWriteMethod, kSourceFile, line);
}

}  // namespace

CFSStructureSparingTable::CFSStructureSparingTable(uint32_t discTypeMask,
                                                   const RevisionFields* revisionFields)
    : CFSStructureUDF(L"Sparing Table"),
      m_discTypeMask(discTypeMask),
      m_revisionFields(revisionFields) {}

void CFSStructureSparingTable::SetSpareArea(const IFSStructureUDF* spareArea) {
  m_spareArea = spareArea;
}

// Read through the pointer at call time, so GetSize and the entries Write adds follow the same
// special mode. If the mode changed between sizing and writing, the announced size and the table
// would differ.
uint32_t CFSStructureSparingTable::GetSparePacketCount() const {
  return udf::GetSparePacketCount(m_revisionFields->specialMode);
}

uint32_t CFSStructureSparingTable::GetPacketLength() const {
  return SparingPacketLength(m_discTypeMask, m_revisionFields->revision);
}

int64_t CFSStructureSparingTable::GetSize(const IPositionManager&, int64_t) const {
  return CUDF_SparingTableLayout::kFixedSize +
         int64_t{GetSparePacketCount()} * int64_t{sizeof(UDF_SPARABLE_MAP_ENTRY)};
}

bool CFSStructureSparingTable::Write(const IPositionManager& pm, IDataReceiver& receiver,
                                     int64_t blockSize) {
  if (!m_spareArea) return false;
  CUDF_SparingTableLayout layout;
  layout.SetRevision(m_revisionFields->revision);
  layout.SetVersion(GetDescriptorVersion(m_revisionFields->revision));
  layout.SetTagLocation(
      Require32(GetStructureBlock(*this, pm, blockSize), "block of the sparing table", __LINE__));
  // Entries name spare packets by block, so the first block and the packet length are enough to
  // derive them all.
  const uint32_t firstSpareBlock = Require32(GetStructureBlock(*m_spareArea, pm, blockSize),
                                             "block of the spare area", __LINE__);
  if (!layout.AddFreeEntries(GetSparePacketCount(), firstSpareBlock, GetPacketLength())) {
    RaiseLayoutFault("the spare packets lie beyond the blocks a sparing table can name at " +
                         std::string(kWriteMethod),
                     kSourceFile, __LINE__);
  }
  return WriteDescriptorStructure(layout, GetSize(pm, blockSize), receiver, kSourceFile,
                                  __LINE__);
}

}  // namespace udf
