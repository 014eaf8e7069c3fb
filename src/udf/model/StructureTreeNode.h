#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "udf/model/IFSStructureUDF.h"

namespace udf {

struct StructureTreeNode;

// Top-level nodes by absolute position; among equal positions, in the order they got there.
using TopLevelIndex = std::multimap<int64_t, StructureTreeNode*>;

struct StructureTreeNode {
  // Null only for the root.
  std::unique_ptr<IFSStructureUDF> structure;
  StructureTreeNode* parent = nullptr;
  StructureTreeNode* next = nullptr;
  // For the first child, the last child: an image holds several nodes per file, and the last
  // child is asked only at the first.
  StructureTreeNode* previous = nullptr;
  StructureTreeNode* firstChild = nullptr;
  // Top level: the absolute position as placed. Below: the cached offset from the parent's
  // start, negative while not computed. Queries fill it, hence mutable.
  mutable int64_t position = 0;
};

}  // namespace udf
