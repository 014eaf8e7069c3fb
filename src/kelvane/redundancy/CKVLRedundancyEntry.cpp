#include "kelvane/redundancy/CKVLRedundancyEntry.h"

#include "kelvane/redundancy/CFSStructureKVLRedundancyData.h"
#include "kelvane/redundancy/CFSStructureKVLRedundancyMap.h"
#include "kelvane/redundancy/CKVLRedundancyWriteMode.h"
#include "kelvane/redundancy/IKVLRedundancyGenerator.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructureClone.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructurePad.h"

namespace udf {

namespace {

CFSStructurePad* PadToBlock(uint64_t blockSize) {
  return new CFSStructurePad(new BoundaryPadding(static_cast<int64_t>(blockSize), 0));
}

}  // namespace

CKVLRedundancyEntry::CKVLRedundancyEntry(std::unique_ptr<IKVLRedundancyGenerator> generator,
                                         std::unique_ptr<CKVLRedundancyWriteMode> writeMode,
                                         CFSStructureComposite* mapComposite,
                                         CFSStructureComposite* mapBackup,
                                         CFSStructureComposite* feature,
                                         ISerialisationProgress* progress, uint64_t blockSize,
                                         CKVLRedundancySet* set)
    : m_generator(std::move(generator)), m_writeMode(std::move(writeMode)) {
  m_map = new CFSStructureKVLRedundancyMap(m_generator.get());
  mapComposite->Add(m_map);
  mapComposite->Add(PadToBlock(blockSize));
  // The reliability data is whole packets, so nothing behind it needs a pad.
  m_data = new CFSStructureKVLRedundancyData(m_writeMode.get(), progress, set);
  feature->Add(m_data);
  m_mirror = new CFSStructureClone(m_map, progress);
  mapBackup->Add(m_mirror);
  mapBackup->Add(PadToBlock(blockSize));
}

CKVLRedundancyEntry::~CKVLRedundancyEntry() = default;

}  // namespace udf
