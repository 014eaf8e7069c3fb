#pragma once
#include <cstdint>

#include "kelvane/services/IKeyContributionAccess.h"

class CKeyedRegistry;
class CSMCManager;

// Names the container that holds a contribution, with its kind: 1 from the revocation block,
// 2 from a text (a password), 3 the further contribution kept in the keyed registry.
class CKeyContribution : public IKeyContributionAccess {
 public:
  static constexpr uint32_t kRevocation = 1;
  static constexpr uint32_t kText = 2;
  static constexpr uint32_t kFurther = 3;

  // Both must outlive the contribution.
  CKeyContribution(CKeyedRegistry* registry, CSMCManager* manager) : m_registry(registry), m_manager(manager) {}
  // Drops the registry's value under (container id, 0) and gives the container back (wiped).
  ~CKeyContribution() override;

  int GetContribution(uint32_t* kind, uint32_t* containerId) override;
  int SetContribution(uint32_t kind, uint32_t containerId) override;

 private:
  CKeyedRegistry* m_registry;
  CSMCManager* m_manager;
  uint32_t m_containerId = 0;
  uint32_t m_kind = 0;
};
