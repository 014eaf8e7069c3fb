#include "udf/settings/CFakedNWA.h"

#include "udfgen/ICompilation.h"

udf::SectorAddress CFakedNWA::GetNextWritableAddress() {
  if (!m_compilation) return udf::SectorAddress(0);
  return udf::SectorAddress(static_cast<int64_t>(m_compilation->GetNextWritableAddress()));
}
