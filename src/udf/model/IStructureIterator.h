#pragma once

namespace udf {

class IFSStructureUDF;

// Walks a chain of sibling structures. Whoever receives an iterator deletes it.
class IStructureIterator {
 public:
  virtual ~IStructureIterator() = default;
  virtual IStructureIterator* Clone() const = 0;
  // Null at the end.
  virtual IFSStructureUDF* Get() const = 0;
  virtual bool IsValid() const = 0;
  virtual void Next() = 0;
};

}  // namespace udf
