#pragma once
#include <cstdint>

class GeneratorParameters;

namespace udf {

class CFSStructureFE;
class CFSStructureVAT;
class FileEntryTimes;
class IPartition;

// The file entry of the virtual allocation table, in the physical partition, whose one extent
// is the table. Readers look for it in the last blocks of the session, so the trailer ends with
// copies of it. Not registered anywhere.
CFSStructureFE* CreateVATICBEntry(IPartition* physicalPartition,
                                  const GeneratorParameters& parameters,
                                  const FileEntryTimes& creationTime, uint64_t uniqueId,
                                  CFSStructureVAT* vat);

}  // namespace udf
