#include "kelvane/services/CContentAccessKey.h"

#include <cstring>
#include <new>

#include "kelvane/services/ContentKeyContributions.h"
#include "kelvane/services/ContentKeyDerivation.h"
#include "kelvane/services/PublicKeyMaterial.h"

namespace KVLDRMServices {

CContentAccessKey::CContentAccessKey(CSMCManager* manager, CKeyedRegistry* registry)
    : m_manager(manager), m_registry(registry) {
  PublicKeyMaterial::ContentKeyInitialValue(m_chain);
}

CContentAccessKey::~CContentAccessKey() {
  explicit_bzero(m_chain, sizeof m_chain);
}

void CContentAccessKey::AddContribution(IKeyContribution* contribution) {
  if (m_finalised) return;
  uint8_t secret[16];
  if (m_manager && m_registry && ReadContributionSecret(*m_manager, *m_registry, contribution, secret))
    AddSecret(secret);
  else
    m_spoiled = true;
  explicit_bzero(secret, sizeof secret);
}

void CContentAccessKey::AddSecret(const uint8_t secret[16]) {
  if (m_finalised || !secret) return;
  ContentKeyCompress(m_chain, secret);
  ++m_count;
}

bool CContentAccessKey::Finalise() {
  if (m_finalised) return true;
  if (m_count == 0 || m_spoiled) return false;
  // The count closes the chain, so that no sequence of contributions is a prefix of another's key.
  uint8_t lengthBlock[16] = {};
  lengthBlock[12] = static_cast<uint8_t>(m_count >> 24);
  lengthBlock[13] = static_cast<uint8_t>(m_count >> 16);
  lengthBlock[14] = static_cast<uint8_t>(m_count >> 8);
  lengthBlock[15] = static_cast<uint8_t>(m_count);
  ContentKeyCompress(m_chain, lengthBlock);
  m_finalised = true;
  return true;
}

CContentAccessKey* CreateContentAccessKey(CSMCManager* manager, CKeyedRegistry* registry) {
  return new (std::nothrow) CContentAccessKey(manager, registry);
}

}  // namespace KVLDRMServices
