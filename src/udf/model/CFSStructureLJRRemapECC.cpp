/*
 * Sends out one ECC block assembled from sectors read off the disc, with the owned structure put
 * in at the target's place. LoadSectorsFromHost must succeed before Write, because it sets the
 * target and fills the buffer that Write draws on. With repeat set it only sets the target, and
 * Write fills the block with copies of a one-block structure.
 */
#include "udf/model/CFSStructureLJRRemapECC.h"

#include <algorithm>
#include <cstring>

#include "portable/CFixedBuffer.h"
#include "udf/model/CFakedPositionManager.h"
#include "udf/model/IDataReceiver.h"
#include "udfgen/IRecorder.h"

namespace udf {

CFSStructureLJRRemapECC::CFSStructureLJRRemapECC(IFSStructureUDF* structure, int64_t eccBlocks,
                                                 int64_t blockSize, bool repeat)
    : CFSStructureUDF(L"Anchor ECC (Remapped for LJR)"),
      m_structure(structure),
      m_eccBuffer(static_cast<uint32_t>(eccBlocks * blockSize), 0),
      m_repeat(repeat) {}

int64_t CFSStructureLJRRemapECC::GetSize(const IPositionManager&, int64_t) const {
  return static_cast<int64_t>(m_eccBuffer.size());
}

bool CFSStructureLJRRemapECC::LoadSectorsFromHost(int64_t target, int64_t eccBlocks,
                                                  IRecorder* recorder) {
  // The target is set even when the read is skipped or fails; Write needs it in repeat mode too.
  m_target = target;
  if (m_repeat) return true;
  if (!recorder || eccBlocks <= 0 || target < 0) return false;
  std::unique_ptr<CFixedBuffer> buffer =
      CreateFixedBuffer(static_cast<uint32_t>(m_eccBuffer.size()));
  if (!buffer || !buffer->GetData()) return false;
  // Starting from size 0 lets the check after the read measure what actually arrived.
  buffer->SetSize(0);
  // Rounds down to the start of the ECC block: target 1000 with 16 blocks gives 992.
  const auto first = static_cast<uint32_t>(target - target % eccBlocks);
  if (recorder->ReadSectors(buffer.get(), first, static_cast<uint32_t>(eccBlocks)) != 0)
    return false;
  // A short read would leave zeros where the disc holds data.
  if (buffer->GetSize() != m_eccBuffer.size()) return false;
  std::memcpy(m_eccBuffer.data(), buffer->GetData(), m_eccBuffer.size());
  return true;
}

// Each copy is dumped for its own block number, so the copies differ in the address they carry.
// The caller makes sure that the structure is exactly one block long, which is why written can
// grow by blockSize.
bool CFSStructureLJRRemapECC::WriteRepeated(const IPositionManager& pm, IDataReceiver& receiver,
                                            int64_t blockSize, int64_t firstBlock,
                                            int64_t blocks, int64_t& written) {
  for (int64_t block = firstBlock; block < firstBlock + blocks; ++block) {
    if (!DumpPatchedStructure(receiver, m_structure.get(), block, pm, blockSize)) return false;
    written += blockSize;
  }
  return true;
}

bool CFSStructureLJRRemapECC::Write(const IPositionManager& pm, IDataReceiver& receiver,
                                    int64_t blockSize) {
  const auto bufferSize = static_cast<int64_t>(m_eccBuffer.size());
  if (blockSize <= 0) return false;
  const int64_t blocks = bufferSize / blockSize;
  // The target's index inside the ECC block: 1000 % 16 is 8. In repeat mode m_target - k is
  // therefore the first block, 992.
  const int64_t k = blocks > 0 ? m_target % blocks : 0;
  int64_t written = 0;
  if (m_structure) {
    const int64_t size = m_structure->GetSize(pm, blockSize);
    if (m_repeat && size == blockSize) {
      if (!WriteRepeated(pm, receiver, blockSize, m_target - k, blocks, written)) return false;
    } else {
      // The blocks in front of the target go out as loaded. With 2048-byte blocks and k = 8 that
      // is 16384 bytes; a one-block structure then brings written to 18432.
      if (k > 0) {
        if (!receiver.Receive(m_eccBuffer.data(), k * blockSize)) return false;
        written = k * blockSize;
      }
      if (size <= bufferSize - written) {
        if (!DumpPatchedStructure(receiver, m_structure.get(), m_target, pm, blockSize))
          return false;
        written += size;
      }
    }
  }
  if (written >= bufferSize) return true;
  // The buffer resumes at the offset where the structure ended, so the remaining sectors keep
  // their places: 14336 bytes in the example above.
  return receiver.Receive(m_eccBuffer.data() + written, bufferSize - written);
}

}  // namespace udf
