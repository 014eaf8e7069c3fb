#pragma once
#include <ostream>

class GeneratorParameters;

namespace udf {

// The parameter report: every setting of the record and the sizes derived from it, one labelled
// line each. The stream's own format settings are neither used nor changed.
std::wostream& ParamDump(std::wostream& stream, const GeneratorParameters& parameters);

}  // namespace udf
