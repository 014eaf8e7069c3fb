#include "udf/model/CFSStructurePartitionMember.h"

namespace udf {

CFSStructurePartitionMember::CFSStructurePartitionMember(std::wstring name,
                                                         boost::shared_ptr<IPartition> partition)
    : CFSStructureUDF(std::move(name)), m_partition(std::move(partition)) {}

CFSStructurePartitionMember::CFSStructurePartitionMember(boost::shared_ptr<IPartition> partition)
    : m_partition(std::move(partition)) {}

}  // namespace udf
