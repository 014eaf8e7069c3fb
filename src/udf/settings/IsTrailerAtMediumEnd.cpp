#include "udf/settings/IsTrailerAtMediumEnd.h"

#include "udf/settings/GeneratorParameters.h"
#include "udfgen/IRecorder.h"

namespace udf {

namespace {

// What a randomly writable disc answers: neither empty, appendable nor complete.
constexpr uint32_t kDiscStatusRandomlyWritable = 3;

bool IsFormattedForRandomWrites(IRecorder* recorder) {
  if (!recorder) return false;
  uint32_t status = 0;
  return recorder->GetDiscStatus(&status, 0) == 0 && status == kDiscStatusRandomlyWritable;
}

}  // namespace

bool IsTrailerAtMediumEnd(const GeneratorParameters& parameters, IRecorder* recorder) {
  switch (parameters.discTypeMask) {
    case kMediumDvdPlusRw:
      return IsFormattedForRandomWrites(recorder);
    case kMediumDvdRam:
    case kMediumBdRe:
    case kMediumBdReDl:
    case kMediumHdDvdRam:
      return true;
    case kMediumDvdRwDl:
      return parameters.ljr && parameters.sessionStart.GetSector() > 0;
    default:
      return false;
  }
}

}  // namespace udf
