#pragma once

namespace udf {

class CFSStructureComposite;
class CFSStructureCompositeP;
class IFSStructureUDF;

class IFSStructureVisitor {
 public:
  virtual ~IFSStructureVisitor() = default;
  virtual void Visit(IFSStructureUDF* structure) = 0;
  // Partition composites and directories.
  virtual void VisitCompositeP(CFSStructureCompositeP* composite) = 0;
  // Named composites outside partitions.
  virtual void VisitComposite(CFSStructureComposite* composite) = 0;
};

}  // namespace udf
