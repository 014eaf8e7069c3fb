#pragma once
#include "udf/model/IStructureTree.h"

namespace udf {

// Erases a remembered structure from the tree and forgets it; a null pointer is left alone.
template <class Structure>
void EraseStructure(IStructureTree& tree, Structure*& structure) {
  if (!structure) return;
  tree.erase(structure);
  structure = nullptr;
}

}  // namespace udf
