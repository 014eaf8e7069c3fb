/*
 * Implements the progress interface with empty bodies, for tests that need a progress object but
 * not its calls.
 */
#pragma once
#include "udf/transfer/ISerialisationProgress.h"

class NullSerialisationProgress : public udf::ISerialisationProgress {
 public:
  void BeginStructure(const udf::IFSStructureUDF*) override {}
  void EndStructure(const udf::IFSStructureUDF*) override {}
  void SuppressOn() override {}
  void SuppressOff() override {}
  void SuppressOn2() override {}
  void SuppressOff2() override {}
};
