#pragma once
#include "udf/descriptors/CUDF_Type2PartitionMap.h"

// OSTA UDF 2.2.8: the map of the partition that a virtual allocation table describes; its
// last 24 bytes are reserved.
class CUDF_Type2VirtualPartitionMap : public CUDF_Type2PartitionMap {
 public:
  // The identifier carries revision 0 until SetRevision.
  explicit CUDF_Type2VirtualPartitionMap(uint8_t osClass);

 protected:
  void WriteTail(unsigned char* tail) const override;
};
