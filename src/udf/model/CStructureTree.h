#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "udf/model/IPositionManager.h"
#include "udf/model/IStructureTree.h"
#include "udf/model/StructureNodeIndex.h"
#include "udf/model/StructureTreeNode.h"

namespace udf {

// Holds and owns every structure of one image and answers their positions and sizes. Offsets
// below the top level are computed lazily by summing the sizes of earlier siblings and cached;
// sizes are never cached. Every failure is a std::runtime_error. No lock: the tree is asked from
// one thread at a time.
class CStructureTree : public IPositionManager, public IStructureTree {
 public:
  explicit CStructureTree(int64_t blockSize);
  CStructureTree(const CStructureTree&) = delete;
  CStructureTree& operator=(const CStructureTree&) = delete;
  // Deletes the structures in the order they were created.
  ~CStructureTree() override;

  int64_t GetPosition(const IFSStructureUDF* structure) const override;
  int64_t GetSize(const IFSStructureUDF* structure) const override;
  void InvalidateAt(const IFSStructureUDF* structure) const override;
  IFSStructureUDF* GetStructureAt(int64_t position) const override;
  IFSStructureUDF* FindStructureAt(int64_t position, const IFSStructureUDF* hint) const override;

  bool Contains(const IFSStructureUDF* structure) const override;
  void add(const IFSStructureUDF* parent, IFSStructureUDF* child, int64_t position) override;
  void insert(const IFSStructureUDF* parent, IFSStructureUDF* child,
              const IFSStructureUDF* nextChild, int64_t position) override;
  void reparent(const IFSStructureUDF* parent, const IFSStructureUDF* child,
                int64_t position) override;
  void erase(const IFSStructureUDF* structure) override;
  IStructureIterator* GetIterator(const IFSStructureUDF* parent,
                                  const IFSStructureUDF* structure) const override;
  IStructureIterator* GetChildren(const IFSStructureUDF* parent) const override;
  bool Check() const override;
  void KeepPartition(std::unique_ptr<IPartition> partition) override;

 private:
  using Node = StructureTreeNode;
  using Slot = StructureNodeSlot;
  static constexpr Slot kRoot = StructureNodeIndex::kRoot;

  // Nodes are named by slot and their links are slots; this turns one into its node.
  Node& At(Slot slot) const { return m_index.At(slot); }
  Slot Find(const IFSStructureUDF* structure) const;
  Slot FindOrThrow(const IFSStructureUDF* structure, const char* failure) const;
  Slot GetParentNode(const IFSStructureUDF* parent) const;
  void RequireNewChild(const IFSStructureUDF* child) const;
  Slot CreateNode(IFSStructureUDF* child, int64_t position);

  bool IsTopLevel(Slot node) const { return At(node).parent == kRoot; }
  bool IsFirstChild(Slot node) const {
    const Node& entry = At(node);
    return entry.isFirstChild || !entry.parent;
  }
  Slot LastChild(Slot parent) const {
    const Slot first = At(parent).firstChild;
    return first ? At(first).previous : 0;
  }
  // Most nodes a query passes hold their offset already: that path stays small enough to be
  // inlined into the walks.
  int64_t GetRelativePosition(Slot node) const {
    Node& entry = At(node);
    // The first child always begins at its parent's start, whatever was stored in it.
    if (entry.isFirstChild || !entry.parent) return entry.position = 0;
    return entry.position >= 0 ? entry.position : ComputeRelativePosition(node);
  }
  int64_t ComputeRelativePosition(Slot node) const;
  int64_t GetNodeSize(Slot node) const;
  int64_t GetAbsolutePosition(Slot node) const;
  bool Covers(Slot node, int64_t position) const;

  bool InvalidateNode(Slot node) const;
  void InvalidateChain(Slot node) const;
  void InvalidateUpward(Slot node) const;

  void Append(Slot parent, Slot node);
  void LinkBefore(Slot parent, Slot node, Slot nextNode);
  void Unlink(Slot node);
  void EnterTopLevel(Slot parent, Slot node);
  void LeaveTopLevel(Slot node);
  void ForgetChildArray(Slot parent) const;
  void EraseNode(Slot node);

  Slot TopLevelNodeAt(int64_t position) const;
  Slot StartNearHint(Slot hint, int64_t position) const;
  Slot ChildAt(Slot parent, int64_t position) const;
  Slot ChildAtBySearch(Slot parent, int64_t relative) const;
  Slot SearchCovering(Slot first, int64_t position) const;

  // Destroyed only after the destructor has deleted the structures that name them.
  std::vector<std::unique_ptr<IPartition>> m_partitions;
  // Nodes by structure id; ascending ids are the order the structures were created in. It
  // holds the root too.
  StructureNodeIndex m_index;
  int64_t m_blockSize;
  // Top-level structures are not added in ascending position (composites register at 0 before
  // they are placed, the trailer is placed before the data), so they are looked up here.
  TopLevelIndex m_topLevel;
  // The answer of the last FindStructureAt, the only hint taken; it dies with its node.
  mutable Slot m_lastFound = 0;
  // Children of large composites in chain order, so that a look-up by position can bisect;
  // dropped whenever that chain changes.
  mutable std::unordered_map<Slot, std::vector<Slot>> m_childArrays;
};

}  // namespace udf
