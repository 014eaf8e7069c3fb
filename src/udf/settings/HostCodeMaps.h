#pragma once
#include <cstdint>

// The compilation's numbers for the UDF settings and the parameters' values, both ways; the
// revision's map is UdfRevision::FromHostIndex and UdfRevision::ToHostIndex.
namespace udf {

// 0 physical, 1 virtual, 2 sparable; any other code physical.
uint32_t PartitionTypeFromHostCode(uint32_t code);
// A type the host has no code for gives 3.
uint32_t PartitionTypeToHostCode(uint32_t type);

// 1-4 and 7 are the modes of the same number, 6 BD_VIDEO_BDR_LOW, 8 the unnamed mode 6; 0, 5 and
// any other code give none.
uint32_t SpecialModeFromHostCode(uint32_t code);
// PseudoOverWrite and the modes the host has no code for give 0.
uint32_t SpecialModeToHostCode(uint32_t mode);

// 0 begin, 1 continue, 2 and any other code none.
uint32_t MultiSessionModeFromHostCode(uint32_t code);

}  // namespace udf
