#pragma once
#include <cstdint>
#include <memory>

#include "support/TestCompilation.h"
#include "support/TestRecorder.h"
#include "udf/settings/IFakedNextWritableAddress.h"
#include "udf/settings/SetUpParameters.h"
#include "udfgen/RecorderList.h"

// The parameter record that a prepare builds from a test host. The record leaves its
// next-writable-address provider to the structure that takes it over; here this object does.
struct ParametersFromHost {
  ParametersFromHost(TestCompilation& compilation, TestRecorder* recorder, uint32_t discTypeMask,
                     uint32_t startAddress = 0, uint32_t flagWord = 0) {
    if (recorder) recorders.Add(recorder);
    recorders.flagWord = flagWord;
    parameters = udf::SetUpParameters(nullptr, &compilation, &recorders, &totalBlocks, discTypeMask,
                                      startAddress, recorder);
    provider.reset(parameters->nextWritableAddress);
  }

  GeneratorParameters* operator->() const { return parameters.get(); }

  RecorderList recorders;
  int64_t totalBlocks = 0;
  std::unique_ptr<GeneratorParameters> parameters;
  std::unique_ptr<udf::IFakedNextWritableAddress> provider;
};
