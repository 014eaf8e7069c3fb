#pragma once
#include <memory>
#include <utility>

#include "udf/IPositionManager.h"
#include "udf/ISerialisationProgress.h"
#include "udf/ISplitableStructure.h"
#include "udf/IStructureIterator.h"
#include "udf/IStructureTree.h"

namespace udf {

// A structure made of other structures. The children live in the tree below the composite's
// node; the composite keeps no list of them and does not own them.
template <class Base>
class CFSStructureCompositeT : public Base, public ISplitableStructure {
 public:
  int64_t GetSize(const IPositionManager& pm, int64_t) const override {
    return IsEmpty() ? 0 : pm.GetSize(this);
  }

  // Appends child behind the others; a child already in the tree moves here with its subtree.
  virtual void Add(IFSStructureUDF* child) {
    if (m_tree->Contains(child)) {
      m_tree->reparent(this, child, 0);
    } else {
      m_tree->add(this, child, 0);
    }
  }

  // A new iterator over the children, in tree order.
  IStructureIterator* GetChildren() const { return m_tree->GetChildren(this); }

  bool IsEmpty() const { return !std::unique_ptr<IStructureIterator>(GetChildren())->IsValid(); }

 protected:
  // Registers the composite at the top level at position 0, until it is placed or added to a
  // parent.
  template <class... BaseArguments>
  CFSStructureCompositeT(IStructureTree* tree, ISerialisationProgress* progress,
                         BaseArguments&&... baseArguments)
      : Base(std::forward<BaseArguments>(baseArguments)...), m_tree(tree), m_progress(progress) {
    m_splittable = true;
    m_tree->add(nullptr, this, 0);
  }

  IStructureTree* m_tree;
  ISerialisationProgress* m_progress;
};

}  // namespace udf
