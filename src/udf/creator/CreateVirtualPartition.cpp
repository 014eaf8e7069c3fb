/*
 * Rejects the one pair of settings that cannot have a virtual partition, and supplies the table
 * and the partition that answers through it. The check is meant to run before anything is built.
 * The table has to exist before the partition, which takes a pointer to it along with the physical
 * partition and the position manager. The table comes back as a bare pointer, the partition in a
 * unique_ptr.
 */
#include "udf/creator/CreateVirtualPartition.h"

#include <memory>

#include "udf/creator/CreatorRefusal.h"
#include "udf/model/CFSStructureVAT.h"
#include "udf/partitions/VirtualPartition.h"
#include "udf/settings/GeneratorParameters.h"

namespace udf {

bool AcceptsVirtualPartition(const GeneratorParameters& parameters) {
  const RevisionFields& fields = parameters.revisionFields;
  // The revision matters only for a virtual partition: every other type passes, even at UDF 1.02.
  if (fields.partitionType != kPartitionVirtual || fields.revision > kUdf102) return true;
  return RefuseInCreator(L"UDF creator: the \"UDF Partition Type\" Virtual needs UDF 1.50 or "
                         L"later; UDF 1.02 cannot record a virtual allocation table.",
                         __LINE__);
}

CFSStructureVAT* NewVirtualAllocationTable(const GeneratorParameters& parameters,
                                           IPartition* physicalPartition) {
  return new CFSStructureVAT(&parameters.revisionFields, parameters.osClass, parameters.volumeId,
                             parameters.allowUnicodeLabels, physicalPartition);
}

std::unique_ptr<IPartition> NewVirtualPartition(const IPartition* physicalPartition,
                                                const CFSStructureVAT* vat,
                                                const IPositionManager* pm, int64_t blockSize) {
  return std::make_unique<VirtualPartition>(CFSStructureVAT::kVirtualPartitionNumber,
                                            physicalPartition, vat, pm, blockSize);
}

}  // namespace udf
