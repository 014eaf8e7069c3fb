#pragma once
#include <cstdint>
#include <map>
#include <utility>

#include "udf/model/CFSStructurePartitionMember.h"
#include "udf/model/CFSStructureUDF.h"
#include "udf/transfer/ISerialisationProgress.h"
#include "udf/model/ISplitableStructure.h"
#include "udf/model/IStructureIterator.h"
#include "udf/model/IStructureTree.h"

namespace udf {

// A structure made of other structures. The children live in the tree below the composite's
// node; the composite keeps no list of them and does not own them. Base is CFSStructureUDF or
// CFSStructurePartitionMember; the arguments after tree and progress go to Base.
template <class Base>
class CFSStructureCompositeT : public Base, public ISplitableStructure {
 public:
  // Registers the composite at the top level at position 0, until it is placed or added to a
  // parent.
  template <class... BaseArguments>
  CFSStructureCompositeT(IStructureTree* tree, ISerialisationProgress* progress,
                         BaseArguments&&... baseArguments)
      : Base(std::forward<BaseArguments>(baseArguments)...), m_tree(tree), m_progress(progress) {
    m_splittable = true;
    m_tree->add(nullptr, this, 0);
  }

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  // Writes the children in tree order; any failure on the way answers false.
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;
  // A child that fails raises std::runtime_error "Error while serializing".
  bool WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                 IDataReceiver& receiver, int64_t blockSize) override;
  // Moves the children from offset on into a new composite at the top level and answers it.
  IFSStructureUDF* SplitAt(int64_t offset, const IPositionManager& pm, int64_t blockSize) override;

  // Appends child behind the others; a child already in the tree moves here with its subtree.
  virtual void Add(IFSStructureUDF* child);
  // Links child, which must not be in the tree yet, in front of position's structure; deletes
  // position.
  virtual void InsertBefore(IStructureIterator* position, IFSStructureUDF* child);

  // New iterators over the children, in tree order; the caller deletes them.
  IStructureIterator* GetChildren() const { return m_tree->GetChildren(this); }
  IStructureIterator* GetIterator(const IFSStructureUDF* child) const {
    return m_tree->GetIterator(this, child);
  }
  bool IsEmpty() const;
  // A cleared flag makes the composite move whole when its parent is cut.
  void SetSplittable(bool splittable) { m_splittable = splittable; }

 private:
  IStructureIterator* StartOfRange(int64_t offset, int64_t ownPos, const IPositionManager& pm);
  CFSStructureCompositeT* CreateEmptyTail() const;

  IStructureTree* m_tree;
  ISerialisationProgress* m_progress;
  // Offset of a child's last byte from the composite's start, to the child: where a partial
  // write begins.
  std::map<int64_t, IFSStructureUDF*> m_childEnds;
};

extern template class CFSStructureCompositeT<CFSStructureUDF>;
extern template class CFSStructureCompositeT<CFSStructurePartitionMember>;

}  // namespace udf
