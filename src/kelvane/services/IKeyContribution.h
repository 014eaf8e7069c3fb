#pragma once

namespace KVLDRMServices {

// A share of a content key, held in a protected container; the caller owns it.
class IKeyContribution {
 public:
  virtual ~IKeyContribution() = default;
};

}  // namespace KVLDRMServices
