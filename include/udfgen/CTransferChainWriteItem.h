#pragma once
#include "udfgen/CTransferWriteItem.h"

// A write item that can stand in a chain the host reads one member after another.
class CTransferChainWriteItem : public virtual CTransferWriteItem {
 public:
  virtual void SetNextItem(CTransferItem* item) = 0;
  // Puts item after the last chainable member; 0 when the chain cannot take it (no chainable
  // end, or item already in the chain, which would make the host read forever).
  virtual int AppendItem(CTransferItem* item);
};

