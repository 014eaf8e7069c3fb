#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "udf/transfer/ITransferSerialisationProgress.h"

namespace udf {

class IPositionManager;

// Follows the structures of one transfer as they are written. Each transfer item's worker uses
// it alone while it writes; the host only reads the name it leaves in the item.
class CSerialisationProgress : public ITransferSerialisationProgress {
 public:
  CSerialisationProgress(IPositionManager* pm, int64_t blockSize);

  // Nothing happens while either suppress flag is set.
  void BeginStructure(const IFSStructureUDF* structure) override;
  void EndStructure(const IFSStructureUDF* structure) override;
  void SuppressOn() override;
  void SuppressOff() override;
  void SuppressOn2() override;
  void SuppressOff2() override;
  void SetTransferItem(CTransferWriteItem* item) override;
  void AddBytes(int64_t count) override;
  void Reset() override;

  // The byte position in the image that the transfer has reached.
  uint64_t GetBytesWritten() const { return m_bytesWritten; }
  size_t GetOpenStructureCount() const { return m_openStructures.size(); }

 private:
  bool IsSuppressed() const { return m_suppress1 || m_suppress2; }

  IPositionManager* m_pm;
  CTransferWriteItem* m_item = nullptr;
  int64_t m_blockSize;
  uint64_t m_bytesWritten = 0;
  // The byte count at each open structure's start, innermost last.
  std::vector<uint64_t> m_openStructures;
  uint8_t m_suppress1 = 0;
  uint8_t m_suppress2 = 0;
};

}  // namespace udf
