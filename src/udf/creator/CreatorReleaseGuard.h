#pragma once
#include <set>

namespace udf {

class IFSStructureUDF;
class IStructureTree;
struct CreatorResult;

// Leaves the tree as the creator found it, and the creator's result empty, unless the creator got
// to the end: every structure it placed at the top level of the tree is erased with everything
// below it (its regions, and the structures no region holds yet), the multisession structures
// that no tree holds are deleted, and so is the fixation.
class CreatorReleaseGuard {
 public:
  CreatorReleaseGuard(IStructureTree* tree, CreatorResult* result);
  CreatorReleaseGuard(const CreatorReleaseGuard&) = delete;
  CreatorReleaseGuard& operator=(const CreatorReleaseGuard&) = delete;
  ~CreatorReleaseGuard();

  void Disarm() { m_armed = false; }

 private:
  void Release();
  void EraseNewTopLevel();

  IStructureTree* m_tree;
  CreatorResult* m_result;
  std::set<const IFSStructureUDF*> m_topLevelBefore;
  bool m_armed = true;
};

}  // namespace udf
