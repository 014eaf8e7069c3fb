#pragma once
#include <boost/shared_ptr.hpp>

#include "udf/model/CFSStructureUDF.h"
#include "udf/partitions/IPartition.h"

namespace udf {

// A structure that lives inside a partition; every member of a partition shares it.
class CFSStructurePartitionMember : public CFSStructureUDF {
 public:
  CFSStructurePartitionMember(std::wstring name, boost::shared_ptr<IPartition> partition);
  template <size_t N>
  CFSStructurePartitionMember(const wchar_t (&literalName)[N],
                              boost::shared_ptr<IPartition> partition)
      : CFSStructureUDF(literalName), m_partition(std::move(partition)) {}

  const boost::shared_ptr<IPartition>& GetPartition() const { return m_partition; }

 protected:
  // For a subclass that gives its name itself.
  explicit CFSStructurePartitionMember(boost::shared_ptr<IPartition> partition);

 private:
  boost::shared_ptr<IPartition> m_partition;
};

}  // namespace udf
