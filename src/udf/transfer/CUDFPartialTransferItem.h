#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "udf/model/IDataReceiver.h"
#include "udf/model/ILendingReceiver.h"
#include "udf/partitions/SectorAddress.h"
#include "udfgen/CTransferChainWriteItemImpl.h"

namespace udf {

class CKVLState;
class IFSStructureUDF;
class IPositionManager;
class ITransferSerialisationProgress;

// Serves one group of layout structures (a track or region of the image) to the host: its worker
// writes the structures in order through the item itself, whose bytes go straight into the host's
// read window.
class CUDFPartialTransferItem : public CTransferChainWriteItemImpl,
                                public IDataReceiver,
                                public ILendingReceiver {
 public:
  CUDFPartialTransferItem();
  // Ends a running transfer first: the worker writes through this item's own members.
  ~CUDFPartialTransferItem() override;

  // The structures are not owned. The item becomes one data track as long as their whole
  // blocks; with a fixed start it starts at the first structure's block. With a technology
  // state every structure is written through it.
  void SetUp(const std::vector<IFSStructureUDF*>& structures, IPositionManager* pm,
             ITransferSerialisationProgress* progress, int64_t blockSize, bool fixedStart,
             CKVLState* technology = nullptr);
  // Describes the sector for the host: a file's path and recorded length, or "<" + the
  // structure's name + ">" and its size. False when no structure lies there.
  bool FindStructureAtSector(int64_t sector, std::wstring& name, int64_t& size) const;

  // Ignored: a partial item's start follows from the layout.
  int SetPreGap(uint32_t blocks) override;
  int HasFixedStart() override;
  uint32_t GetStartAddress() override;
  // 0 when every structure was written; -2 when there is none or one failed, which ends the
  // production there.
  int GenerateData(uint32_t mode) override;

  bool Receive(const void* data, int64_t length) override;
  bool LendSpace(void** space, uint32_t* room) override;
  void TakeBackSpace(uint32_t used) override;

 private:
  bool WriteStructure(IFSStructureUDF* structure);
  bool WriteReportingFailure(IFSStructureUDF* structure);
  void CountBytes(int64_t count);

  std::vector<IFSStructureUDF*> m_structures;
  IPositionManager* m_pm = nullptr;
  ITransferSerialisationProgress* m_progress = nullptr;
  int64_t m_blockSize = 0;
  uint8_t m_fixedStart = 0;
  SectorAddress m_fixedStartSector{-1};
  CKVLState* m_technology = nullptr;
  // The answer of the last FindStructureAtSector: where the next search starts.
  mutable const IFSStructureUDF* m_lastFound = nullptr;
  // The host stopped the transfer while a structure was being written.
  bool m_refused = false;
};

}  // namespace udf
