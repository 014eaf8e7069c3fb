#pragma once
#include <cstdint>
#include <map>
#include <type_traits>

#include "udf/model/IFSStructureUDF.h"

namespace udf {

// Names a node of a structure tree: its place in the tree's node store plus one, so that 0
// names none. Half the room of a pointer, and an image holds several links per file.
using StructureNodeSlot = uint32_t;
// A parent link keeps one bit for the node's place in its chain, which leaves 31 for slots.
constexpr StructureNodeSlot kMaxStructureNodeSlot = (StructureNodeSlot{1} << 31) - 1;

// Top-level nodes by absolute position; among equal positions, in the order they got there.
using TopLevelIndex = std::multimap<int64_t, StructureNodeSlot>;

// Plain data, so that the array holding the nodes can grow in place. The tree that holds a
// node owns its structure.
struct StructureTreeNode {
  // Null only for the root.
  IFSStructureUDF* structure = nullptr;
  StructureNodeSlot parent : 31 = 0;
  // Whether the node begins its parent's chain. Every position query asks it of the nodes it
  // passes, and kept here it does not take a look at the parent.
  StructureNodeSlot isFirstChild : 1 = 0;
  StructureNodeSlot next = 0;
  // For the first child, the last child: an image holds several nodes per file, and the last
  // child is asked only at the first.
  StructureNodeSlot previous = 0;
  StructureNodeSlot firstChild = 0;
  // Top level: the absolute position as placed. Below: the cached offset from the parent's
  // start, negative while not computed. Queries fill it, hence mutable.
  mutable int64_t position = 0;
};

// Every file takes several nodes, so their size is a share of the memory per file.
static_assert(sizeof(StructureTreeNode) == 32);
static_assert(std::is_trivially_copyable_v<StructureTreeNode>);

}  // namespace udf
