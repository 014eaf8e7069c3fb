#pragma once
#include <string>
#include <vector>

#include "udf/model/IFSStructureUDF.h"
#include "udf/transfer/ISerialisationProgress.h"

// Notes every call as a line: "Begin " or "End " and the structure's name, or the name of the
// suppress call. It records while suppressed, so that tests see what a writer asked.
class RecordingSerialisationProgress : public udf::ISerialisationProgress {
 public:
  void BeginStructure(const udf::IFSStructureUDF* structure) override {
    events.push_back(L"Begin " + structure->GetName());
  }
  void EndStructure(const udf::IFSStructureUDF* structure) override {
    events.push_back(L"End " + structure->GetName());
  }
  void SuppressOn() override { events.push_back(L"SuppressOn"); }
  void SuppressOff() override { events.push_back(L"SuppressOff"); }
  void SuppressOn2() override { events.push_back(L"SuppressOn2"); }
  void SuppressOff2() override { events.push_back(L"SuppressOff2"); }

  std::vector<std::wstring> events;
};
