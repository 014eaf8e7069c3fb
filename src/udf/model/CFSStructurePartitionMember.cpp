/*
 * Hands the name to the structure base and stores the partition pointer as given, without checking
 * it for null.
 */
#include "udf/model/CFSStructurePartitionMember.h"

namespace udf {

CFSStructurePartitionMember::CFSStructurePartitionMember(std::wstring name, IPartition* partition)
    : CFSStructureUDF(std::move(name)), m_partition(partition) {}

CFSStructurePartitionMember::CFSStructurePartitionMember(IPartition* partition)
    : m_partition(partition) {}

}  // namespace udf
