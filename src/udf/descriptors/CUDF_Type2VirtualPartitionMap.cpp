/*
 * Adds nothing to the common header: the empty WriteTail leaves the last 24 bytes zero.
 */
#include "udf/descriptors/CUDF_Type2VirtualPartitionMap.h"

CUDF_Type2VirtualPartitionMap::CUDF_Type2VirtualPartitionMap(uint8_t osClass)
    : CUDF_Type2PartitionMap(udf::kUdfVirtualPartition, udf::UdfRevision(0), osClass) {}

void CUDF_Type2VirtualPartitionMap::WriteTail(unsigned char*) const {}
