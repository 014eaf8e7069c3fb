/*
 * Produces zero bytes in the amount its strategy asks for. The size is computed anew at each call
 * from the position manager, so it follows changes in the layout and block size plays no part.
 */
#include "udf/model/CFSStructurePad.h"

#include "udf/model/WriteZeros.h"

namespace udf {

CFSStructurePad::CFSStructurePad(IPaddingStrategy* strategy)
    : m_strategy(strategy) {}

int64_t CFSStructurePad::GetSize(const IPositionManager& pm, int64_t) const {
  return m_strategy->GetPadding(this, pm);
}

bool CFSStructurePad::Write(const IPositionManager& pm, IDataReceiver& receiver,
                            int64_t blockSize) {
  return WriteZeros(receiver, GetSize(pm, blockSize));
}

bool CFSStructurePad::WritePart(int64_t offset, int64_t length, const IPositionManager& pm,
                                IDataReceiver& receiver, int64_t blockSize) {
  // Tested first so that an empty range succeeds even at the end of the padding, which the range
  // check refuses.
  if (length == 0) return true;
  const int64_t size = GetSize(pm, blockSize);
  // A negative length would pass nothing and still report the range written.
  if (offset < 0 || offset >= size || length < 0 || length > size - offset) return false;
  // The offset matters only for the check, since all the bytes are zero.
  return WriteZeros(receiver, length);
}

}  // namespace udf
