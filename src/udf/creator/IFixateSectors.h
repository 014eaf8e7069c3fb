#pragma once

namespace udf {

// The last pass of a prepare, run once the composer has placed every structure: it settles
// what can only be known from final positions.
class IFixateSectors {
 public:
  virtual ~IFixateSectors() = default;
  virtual bool Fixate() = 0;
};

}  // namespace udf
