/*
 * Undoes a creator run that did not reach its end. The constructor notes which structures lie at
 * the top level; unless Disarm was called, the destructor erases those that have come since and
 * empties the result.
 */
#include "udf/creator/CreatorReleaseGuard.h"

#include <exception>
#include <memory>
#include <vector>

#include "udf/creator/CFixateSectors.h"
#include "udf/creator/CreatorResult.h"
#include "udf/model/IFSStructureUDF.h"
#include "udf/model/IStructureIterator.h"
#include "udf/model/IStructureTree.h"

namespace udf {

namespace {

// A copy of the pointers, so that erasing from the tree cannot disturb a running iterator.
std::vector<const IFSStructureUDF*> TopLevelOf(const IStructureTree& tree) {
  std::vector<const IFSStructureUDF*> structures;
  std::unique_ptr<IStructureIterator> child(tree.GetChildren(nullptr));
  for (; child->IsValid(); child->Next()) structures.push_back(child->Get());
  return structures;
}

template <class Structure>
void DeleteUnlessHeld(const IStructureTree& tree, Structure*& structure) {
  if (structure && !tree.Contains(structure)) delete structure;
  structure = nullptr;
}

}  // namespace

CreatorReleaseGuard::CreatorReleaseGuard(IStructureTree* tree, CreatorResult* result)
    : m_tree(tree), m_result(result) {
  for (const IFSStructureUDF* structure : TopLevelOf(*tree)) m_topLevelBefore.insert(structure);
}

CreatorReleaseGuard::~CreatorReleaseGuard() {
  if (!m_armed) return;
  // The guard runs while an exception may be on its way out; it must not throw another.
  try {
    Release();
  } catch (const std::exception&) {
  }
}

void CreatorReleaseGuard::Release() {
  CreatorResult& result = *m_result;
  // The two multisession structures come before the erasing: afterwards the tree would no longer
  // contain one it had held, and that structure would be deleted a second time.
  DeleteUnlessHeld(*m_tree, result.multisessionAnchor);
  DeleteUnlessHeld(*m_tree, result.multisessionRecognition);
  EraseNewTopLevel();
  delete result.fixation;
  result = CreatorResult{};
}

void CreatorReleaseGuard::EraseNewTopLevel() {
  for (const IFSStructureUDF* structure : TopLevelOf(*m_tree)) {
    if (!m_topLevelBefore.count(structure)) m_tree->erase(structure);
  }
}

}  // namespace udf
