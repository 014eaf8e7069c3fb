#pragma once

#include "kelvane/services/IKeyContribution.h"

namespace KVLDRMServices {

// Combines key contributions, in the order the encryption fixes, into one content key.
class IContentAccessKey {
 public:
  virtual ~IContentAccessKey() = default;
  virtual void AddContribution(IKeyContribution* contribution) = 0;
};

}  // namespace KVLDRMServices
