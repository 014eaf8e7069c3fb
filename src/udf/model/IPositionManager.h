#pragma once
#include <cstdint>

namespace udf {

class IFSStructureUDF;

// Answers where structures lie and how big they are. Queries may fill caches, so a position
// manager is asked from one thread at a time.
class IPositionManager {
 public:
  virtual ~IPositionManager() = default;
  // Absolute byte position.
  virtual int64_t GetPosition(const IFSStructureUDF* structure) const = 0;
  virtual int64_t GetSize(const IFSStructureUDF* structure) const = 0;
  // The structure's size may have changed.
  virtual void InvalidateAt(const IFSStructureUDF* structure) const = 0;
  // The top-level structure at that position, or null when none begins at or before it.
  virtual IFSStructureUDF* GetStructureAt(int64_t position) const = 0;
  // The deepest structure covering the position, or null. The hint is the answer of the
  // previous call, where the search starts when it is close by.
  virtual IFSStructureUDF* FindStructureAt(int64_t position, const IFSStructureUDF* hint) const = 0;
};

}  // namespace udf
