#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "udf/model/CFSStructureUDF.h"

class IRecorder;

namespace udf {

// One ECC block that a drive recording with layer jumps records here and remaps to a target
// address: it must hold what the target's ECC block holds, with the structure (an anchor, or
// the file entry of the virtual allocation table) written as it would be at the target. With
// repeat set, a one-block structure fills every block of the ECC block, each copy naming its
// own block. The structure is owned and lies in no tree.
class CFSStructureLJRRemapECC : public CFSStructureUDF {
 public:
  CFSStructureLJRRemapECC(IFSStructureUDF* structure, int64_t eccBlocks, int64_t blockSize,
                          bool repeat);

  int64_t GetSize(const IPositionManager& pm, int64_t blockSize) const override;
  bool Write(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize) override;

  // Sets the target block and takes the recorded sectors of its ECC block from the drive. False
  // when they could not be read whole (no drive, a failed or short read): the block would
  // otherwise be written with zeros in place of the disc's data, so the caller must not write
  // it. Always true with repeat set, whose blocks are all copies of the structure.
  bool LoadSectorsFromHost(int64_t target, int64_t eccBlocks, IRecorder* recorder);

  int64_t GetTarget() const { return m_target; }
  const IFSStructureUDF* GetStructure() const { return m_structure.get(); }

 private:
  bool WriteRepeated(const IPositionManager& pm, IDataReceiver& receiver, int64_t blockSize,
                     int64_t firstBlock, int64_t blocks, int64_t& written);

  std::unique_ptr<IFSStructureUDF> m_structure;
  std::vector<unsigned char> m_eccBuffer;
  int64_t m_target = 0;
  bool m_repeat;
};

}  // namespace udf
