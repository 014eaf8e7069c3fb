#pragma once
#include "udf/settings/IFakedNextWritableAddress.h"

class ICompilation;

// The next writable address as the compilation gives it.
class CFakedNWA : public udf::IFakedNextWritableAddress {
 public:
  explicit CFakedNWA(ICompilation* compilation) : m_compilation(compilation) {}

  // The compilation's 32-bit address; 0 without a compilation.
  udf::SectorAddress GetNextWritableAddress() override;

 private:
  ICompilation* m_compilation;
};
