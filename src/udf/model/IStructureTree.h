#pragma once
#include <cstdint>
#include <memory>

namespace udf {

class IFSStructureUDF;
class IPartition;
class IStructureIterator;

// Builds the tree of an image's structures. A null parent means the top level, where the
// position given is the structure's absolute byte position; below it positions follow from
// the sizes of the earlier siblings. The tree owns every structure added to it.
class IStructureTree {
 public:
  virtual ~IStructureTree() = default;
  virtual bool Contains(const IFSStructureUDF* structure) const = 0;
  // Appends child as parent's last child.
  virtual void add(const IFSStructureUDF* parent, IFSStructureUDF* child, int64_t position) = 0;
  // Links child in front of nextChild, which must be a child of parent.
  virtual void insert(const IFSStructureUDF* parent, IFSStructureUDF* child,
                      const IFSStructureUDF* nextChild, int64_t position) = 0;
  // Moves child (with its subtree) to the end of parent's children.
  virtual void reparent(const IFSStructureUDF* parent, const IFSStructureUDF* child,
                        int64_t position) = 0;
  // Deletes the structure and everything below it.
  virtual void erase(const IFSStructureUDF* structure) = 0;
  // An iterator at structure when it is a child of parent, else one already at the end.
  virtual IStructureIterator* GetIterator(const IFSStructureUDF* parent,
                                          const IFSStructureUDF* structure) const = 0;
  virtual IStructureIterator* GetChildren(const IFSStructureUDF* parent) const = 0;
  virtual bool Check() const = 0;
  // Structures name their partition without owning it, so the tree owns the partitions its
  // structures lie in and deletes them after the last structure.
  virtual void KeepPartition(std::unique_ptr<IPartition> partition) = 0;
};

}  // namespace udf
