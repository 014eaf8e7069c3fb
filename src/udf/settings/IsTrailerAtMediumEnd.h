#pragma once

class GeneratorParameters;
class IRecorder;

namespace udf {

// Whether the medium keeps its trailer in its last blocks, by the exact disc type. A DVD+RW
// asks the recorder; without one it is taken for a disc that keeps the trailer in the session.
bool IsTrailerAtMediumEnd(const GeneratorParameters& parameters, IRecorder* recorder);

}  // namespace udf
