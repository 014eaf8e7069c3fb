#pragma once
#include <cstdint>
#include <sstream>
#include <string>

#include "udf/model/IFSStructureVisitor.h"

namespace udf {

class IPositionManager;
class IStructureIterator;

// Lists a structure and everything below it, one line each: position, depth as dots, name and
// size, positions and sizes as (block:byte).
class DebugVisitor : public IFSStructureVisitor {
 public:
  DebugVisitor(const IPositionManager* pm, int64_t blockSize);

  void Visit(IFSStructureUDF* structure) override;
  void VisitCompositeP(CFSStructureCompositeP* composite) override;
  void VisitComposite(CFSStructureComposite* composite) override;
  std::wstring GetText() const;

 private:
  void VisitWithChildren(IFSStructureUDF* composite, IStructureIterator* children);
  void AppendBlockForm(int64_t value);

  uint32_t m_indent = 0;
  const IPositionManager* m_pm;
  int64_t m_blockSize;
  std::wostringstream m_text;
};

}  // namespace udf
