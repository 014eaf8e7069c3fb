/*
 * Keeps extents in an owned, ordered list that a test can inspect directly or as the structures
 * they refer to. Insertion decides the order, and the recorded length is summed afresh on each
 * call.
 */
#pragma once
#include <memory>
#include <vector>

#include "udf/model/IExtent.h"
#include "udf/model/IFileEntryExtents.h"

// The extent list of a file entry, standing in for the file entry structure.
class TestFileEntry : public udf::IFileEntryExtents {
 public:
  std::vector<std::unique_ptr<udf::IExtent>> extents;

  void InsertExtentAfter(std::unique_ptr<udf::IExtent> extent, const udf::IFSStructureUDF* after) override {
    auto position = extents.end();
    // A null or unknown structure leaves the position at the end. There is no break, so the last
    // match wins: with A, A, B, inserting after A gives A, A, new, B.
    for (auto it = extents.begin(); after && it != extents.end(); ++it) {
      if ((*it)->GetStructure() == after) position = it + 1;
    }
    extents.insert(position, std::move(extent));
  }
  int64_t GetRecordedLength(const udf::IPositionManager& pm, int64_t blockSize) const override {
    int64_t length = 0;
    for (const auto& extent : extents) {
      // Extents of another type add nothing.
      if (extent->GetType() == 0) length += extent->GetLength(pm, blockSize);
    }
    return length;
  }
  std::vector<udf::IFSStructureUDF*> Structures() const {
    std::vector<udf::IFSStructureUDF*> structures;
    for (const auto& extent : extents) structures.push_back(extent->GetStructure());
    return structures;
  }
};
