#pragma once
#include <memory>
#include <cstdint>

class GeneratorParameters;

namespace udf {

class CFSStructureVAT;
class IPartition;
class IPositionManager;

// UDF 1.02 has no map for a virtual partition and no table form: refused here, before anything
// is laid out, with an error that says so. True for every other setting.
bool AcceptsVirtualPartition(const GeneratorParameters& parameters);

// The table over the physical partition, not registered anywhere.
CFSStructureVAT* NewVirtualAllocationTable(const GeneratorParameters& parameters,
                                           IPartition* physicalPartition);

// The virtual partition the entries of the tree live in, answering through the table.
std::unique_ptr<IPartition> NewVirtualPartition(const IPartition* physicalPartition,
                                                const CFSStructureVAT* vat,
                                                const IPositionManager* pm, int64_t blockSize);

}  // namespace udf
