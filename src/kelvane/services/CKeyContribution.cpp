#include "kelvane/services/CKeyContribution.h"

#include "kelvane/services/CKeyedRegistry.h"
#include "kelvane/services/CSMCManager.h"

CKeyContribution::~CKeyContribution() {
  if (m_containerId == 0) return;
  uint32_t length = 0;
  if (m_registry && m_registry->GetValueLength(m_containerId, 0, &length)) m_registry->RemoveValue(m_containerId, 0);
  if (m_manager) m_manager->ReleaseContainer(m_containerId);
}

int CKeyContribution::GetContribution(uint32_t* kind, uint32_t* containerId) {
  if (kind) *kind = m_kind;
  if (containerId) *containerId = m_containerId;
  return 1;
}

int CKeyContribution::SetContribution(uint32_t kind, uint32_t containerId) {
  m_kind = kind;
  m_containerId = containerId;
  return 1;
}
