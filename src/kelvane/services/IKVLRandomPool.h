#pragma once
#include "kelvane/services/IKVLRandomPoolAccess.h"

class IKVLRandomPool : public IKVLRandomPoolAccess {
 public:
  virtual int InitializePool(uint32_t unused) = 0;
};
