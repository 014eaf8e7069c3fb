#pragma once
#include <cstdint>
#include <memory>

#include "udf/settings/GeneratorParameters.h"

class CProgress;
class ICompilation;
class IRecorder;
class RecorderList;

namespace udf {

// The parameter record of one prepare, read from the compilation and, when the prepare has one,
// the recorder. totalBlocks is the UDF item's count of the image's blocks, which the next-writable-
// address provider of a write-once BD reads later; discTypeMask is what the recorder reported;
// startAddress the UDF item's start address. The provider is left for the multisession
// information structure to take over.
std::unique_ptr<GeneratorParameters> SetUpParameters(CProgress* progress, ICompilation* compilation,
                                                     RecorderList* recorders, int64_t* totalBlocks,
                                                     uint32_t discTypeMask, uint32_t startAddress,
                                                     IRecorder* recorder);

}  // namespace udf
