#pragma once
#include "udf/model/IStructureIterator.h"
#include "udf/model/StructureTreeNode.h"

namespace udf {

class CStructureIterator : public IStructureIterator {
 public:
  // A null node is the end.
  explicit CStructureIterator(const StructureTreeNode* current) : m_current(current) {}

  IStructureIterator* Clone() const override;
  IFSStructureUDF* Get() const override;
  bool IsValid() const override;
  void Next() override;

 private:
  const StructureTreeNode* m_current;
  const StructureTreeNode* m_end = nullptr;
};

}  // namespace udf
