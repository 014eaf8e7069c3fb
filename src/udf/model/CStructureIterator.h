#pragma once
#include "udf/model/IStructureIterator.h"
#include "udf/model/StructureNodeIndex.h"

namespace udf {

class CStructureIterator : public IStructureIterator {
 public:
  // Slot 0 is the end.
  CStructureIterator(const StructureNodeIndex& nodes, StructureNodeSlot current)
      : m_nodes(&nodes), m_current(current) {}

  IStructureIterator* Clone() const override;
  IFSStructureUDF* Get() const override;
  bool IsValid() const override;
  void Next() override;

 private:
  const StructureNodeIndex* m_nodes;
  StructureNodeSlot m_current;
};

}  // namespace udf
