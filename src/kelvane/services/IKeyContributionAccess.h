#pragma once
#include <cstdint>

#include "kelvane/services/IKeyContribution.h"

class IKeyContributionAccess : public KVLDRMServices::IKeyContribution {
 public:
  virtual int GetContribution(uint32_t* kind, uint32_t* containerId) = 0;
  virtual int SetContribution(uint32_t kind, uint32_t containerId) = 0;
};
