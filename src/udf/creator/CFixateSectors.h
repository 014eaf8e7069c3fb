#pragma once
#include <utility>
#include <vector>

#include "udf/creator/IFixateSectors.h"

class CFileItem;
class GeneratorParameters;

namespace udf {
class CFSStructureFE;
class CFSStructureISOFS;
class CFSStructureVAT;
class IPartition;
class IPositionManager;
}  // namespace udf

// The entry of every item with an entry of its own in this image, in item order.
using FixationPairs = std::vector<std::pair<CFileItem*, udf::CFSStructureFE*>>;

// Runs once the layout is final: maps the virtual allocation table's structures onto the blocks
// they were placed at, when the volume has one; tells every host item where its data and its file entry lie,
// and, when the parameters name an "MS Info File", hands each item a copy of its final file
// entry so that the next session can refer to it instead of building it again; last, lays the
// ISO 9660 bridge out over the items' final sectors.
class CFixateSectors : public udf::IFixateSectors {
 public:
  // Nothing is owned; the parameters, the position manager and the table (null without a
  // virtual partition) outlive the fixation.
  CFixateSectors(FixationPairs pairs, const GeneratorParameters* parameters,
                 const udf::IPositionManager* pm, udf::IPartition* partition,
                 udf::CFSStructureVAT* vat = nullptr, udf::CFSStructureISOFS* isoBridge = nullptr);
  // False at the first item that cannot be told (nothing is reported then), or when the bridge
  // cannot be laid out (its errors are on the thread's list).
  bool Fixate() override;

 private:
  bool ReportItem(CFileItem* item, const udf::CFSStructureFE& entry) const;
  bool ReportExtents(CFileItem* item, const udf::CFSStructureFE& entry) const;
  void HandOverEntry(CFileItem* item, const udf::CFSStructureFE& entry) const;
  bool HandsOverEntries() const;
  bool ReportPlacement();
  bool PrepareISOBridge();

  FixationPairs m_pairs;
  const GeneratorParameters* m_parameters;
  const udf::IPositionManager* m_pm;
  udf::IPartition* m_partition;
  udf::CFSStructureVAT* m_vat;
  udf::CFSStructureISOFS* m_isoBridge;
};
