#pragma once

namespace udf {

class IFSStructureUDF;

// Follows the structures while they are written; clones suppress the recording while they
// write the bytes of the structure they mirror.
class ISerialisationProgress {
 public:
  virtual ~ISerialisationProgress() = default;
  virtual void BeginStructure(const IFSStructureUDF* structure) = 0;
  virtual void EndStructure(const IFSStructureUDF* structure) = 0;
  virtual void SuppressOn() = 0;
  virtual void SuppressOff() = 0;
  virtual void SuppressOn2() = 0;
  virtual void SuppressOff2() = 0;
};

}  // namespace udf
