#pragma once
#include <cstdint>

#include "udfgen/CTransferChainWriteItemImpl.h"

// A chained item that sends again, as a track of its own, sectors another item has built: one
// data track in mode 1 at a fixed start that the subclass gives.
class CReWriteTransferItemBase : public CTransferChainWriteItemImpl {
 public:
  CReWriteTransferItemBase();
  ~CReWriteTransferItemBase() override;

  // Forgets what is to be sent: the track becomes empty.
  virtual void ResetLength() = 0;

  // From Start to End the worker may read what the item sends, so whoever owns those sectors
  // must keep them.
  bool IsTransferOpen() const { return m_transferOpen; }
  int Start() override;
  int End() override;

  int IsType(uint32_t typeId) override { return typeId == 1; }
  int SetPreGap(uint32_t) override { return 1; }
  uint32_t GetFixedStartAddress() override { return GetStartAddress(); }
  int HasFixedStart() override { return 1; }

 private:
  // Written and read on the host's thread only: Start, End and the owner's layout run there.
  bool m_transferOpen = false;
};
