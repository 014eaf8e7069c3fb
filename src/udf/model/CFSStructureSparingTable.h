#pragma once
#include <cstdint>

#include "udf/model/CFSStructureUDF.h"
#include "udf/descriptors/RevisionFields.h"

namespace udf {

// One of the two sparing tables of a sparable partition. Nothing is remapped when an image is
// made: every entry names a spare packet of the spare area, available for a drive or a later
// writer to take in place of a defective packet. Both tables share the one spare area.
class CFSStructureSparingTable : public CFSStructureUDF {
 public:
  // revisionFields is not owned and is read when the table is written.
  CFSStructureSparingTable(uint32_t discTypeMask, const RevisionFields* revisionFields);

  // The spare area is not owned; until it is set, the table writes nothing.
  void SetSpareArea(const IFSStructureUDF* spareArea);
  // The spare packets, one entry each.
  uint32_t GetSparePacketCount() const;
  // Blocks of one spare packet.
  uint32_t GetPacketLength() const;

  // The descriptor's own size, not rounded to blocks: a padding behind it fills its block.
  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  // False without an error when no spare area is set. A table or spare area beyond the blocks
  // a 32-bit location can name is a layout fault.
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

 private:
  uint32_t m_discTypeMask;
  const RevisionFields* m_revisionFields;
  const IFSStructureUDF* m_spareArea = nullptr;
};

}  // namespace udf
