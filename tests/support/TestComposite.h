#pragma once
#include <memory>
#include <string>

#include "support/NullSerialisationProgress.h"
#include "udf/CFSStructureComposite.h"

// A composite that writes its children one after the other, standing in for the composites of
// the layout.
class TestComposite : public udf::CFSStructureComposite {
 public:
  TestComposite(udf::IStructureTree* tree, std::wstring name)
      : CFSStructureComposite(tree, std::move(name), &Progress()) {}

  bool Write(const udf::IPositionManager& pm, udf::IDataReceiver& receiver,
             int64_t blockSize) override {
    std::unique_ptr<udf::IStructureIterator> child(GetChildren());
    for (; child->IsValid(); child->Next()) {
      if (!child->Get()->Write(pm, receiver, blockSize)) return false;
    }
    return true;
  }

 private:
  static NullSerialisationProgress& Progress() {
    static NullSerialisationProgress progress;
    return progress;
  }
};
