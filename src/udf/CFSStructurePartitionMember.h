#pragma once
#include <boost/shared_ptr.hpp>

#include "udf/CFSStructureUDF.h"
#include "udf/IPartition.h"

namespace udf {

// A structure that lives inside a partition; every member of a partition shares it.
class CFSStructurePartitionMember : public CFSStructureUDF {
 public:
  CFSStructurePartitionMember(std::wstring name, boost::shared_ptr<IPartition> partition);

  const boost::shared_ptr<IPartition>& GetPartition() const { return m_partition; }

 private:
  boost::shared_ptr<IPartition> m_partition;
};

}  // namespace udf
