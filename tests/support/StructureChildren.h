/*
 * Walks the children of a structure through the tree's iterator and returns them as a plain
 * vector, as names, or as a count of one name. The count is taken from the names and the names
 * from the pointers, so a single walk decides the order.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "udf/model/IFSStructureUDF.h"
#include "udf/model/IStructureIterator.h"
#include "udf/model/IStructureTree.h"

// The children of a structure in tree order.
inline std::vector<udf::IFSStructureUDF*> ChildrenOf(const udf::IStructureTree& tree,
                                                     const udf::IFSStructureUDF* parent) {
  std::vector<udf::IFSStructureUDF*> children;
  // The iterator is owned here and deleted on return, while the collected pointers stay unowned.
  std::unique_ptr<udf::IStructureIterator> child(tree.GetChildren(parent));
  for (; child->IsValid(); child->Next()) children.push_back(child->Get());
  return children;
}

inline std::vector<std::wstring> ChildNames(const udf::IStructureTree& tree,
                                            const udf::IFSStructureUDF* parent) {
  std::vector<std::wstring> names;
  for (udf::IFSStructureUDF* child : ChildrenOf(tree, parent)) names.push_back(child->GetName());
  return names;
}

// How many children carry the name.
inline size_t CountChildrenNamed(const udf::IStructureTree& tree,
                                 const udf::IFSStructureUDF* parent, const std::wstring& name) {
  size_t count = 0;
  // The comparison adds 0 or 1.
  for (const std::wstring& childName : ChildNames(tree, parent)) count += childName == name;
  return count;
}
