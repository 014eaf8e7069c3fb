#pragma once
#include <cstdint>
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

 private:
  using Node = StructureTreeNode;

  Node* Find(const IFSStructureUDF* structure) const;
  Node& FindOrThrow(const IFSStructureUDF* structure, const char* failure) const;
  Node* GetParentNode(const IFSStructureUDF* parent) const;
  void RequireNewChild(const IFSStructureUDF* child) const;
  Node& CreateNode(IFSStructureUDF* child, int64_t position);

  bool IsTopLevel(const Node* node) const { return node->parent == &m_root; }
  static bool IsFirstChild(const Node* node) {
    return !node->parent || node == node->parent->firstChild;
  }
  static Node* LastChild(const Node* parent) {
    return parent->firstChild ? parent->firstChild->previous : nullptr;
  }
  int64_t GetRelativePosition(const Node* node) const;
  int64_t GetNodeSize(const Node* node) const;
  int64_t GetAbsolutePosition(const Node* node) const;
  bool Covers(const Node* node, int64_t position) const;

  void InvalidateUpward(const Node* node) const;

  void Append(Node* parent, Node* node);
  void LinkBefore(Node* parent, Node* node, Node* nextNode);
  void Unlink(Node* node);
  void EnterTopLevel(Node* parent, Node* node);
  void LeaveTopLevel(Node* node);
  void ForgetChildArray(const Node* parent) const;
  void EraseNode(Node* node);

  const Node* TopLevelNodeAt(int64_t position) const;
  const Node* StartNearHint(const Node* hint, int64_t position) const;
  const Node* ChildAt(const Node* parent, int64_t position) const;
  const Node* ChildAtBySearch(const Node* parent, int64_t relative) const;
  const Node* SearchCovering(const Node* first, int64_t position) const;

  // Nodes by structure id; ascending ids are the order the structures were created in.
  StructureNodeIndex m_index;
  int64_t m_blockSize;
  Node m_root;
  // Top-level structures are not added in ascending position (composites register at 0 before
  // they are placed, the trailer is placed before the data), so they are looked up here.
  TopLevelIndex m_topLevel;
  // The answer of the last FindStructureAt, the only hint taken; it dies with its node.
  mutable const Node* m_lastFound = nullptr;
  // Children of large composites in chain order, so that a look-up by position can bisect;
  // dropped whenever that chain changes.
  mutable std::unordered_map<const Node*, std::vector<const Node*>> m_childArrays;
};

}  // namespace udf
