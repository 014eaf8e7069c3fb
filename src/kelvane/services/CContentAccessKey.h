#pragma once
#include <cstdint>

#include "kelvane/services/IContentAccessKey.h"

class CKeyedRegistry;
class CSMCManager;

namespace KVLDRMServices {

// Folds 16-byte key contributions, in the order the encryption fixes, into one content key (see
// ContentKeyDerivation.h). Finalising fixes the key; later contributions are ignored. The
// material is wiped when the key is destroyed.
class CContentAccessKey : public IContentAccessKey {
 public:
  // Contributions are read through the manager and the registry, which must outlive the key;
  // without them only AddSecret feeds the key.
  CContentAccessKey(CSMCManager* manager = nullptr, CKeyedRegistry* registry = nullptr);
  ~CContentAccessKey() override;
  CContentAccessKey(const CContentAccessKey&) = delete;
  CContentAccessKey& operator=(const CContentAccessKey&) = delete;

  // A contribution whose secret cannot be read spoils the key: Finalise then fails rather than
  // keying the content without it.
  void AddContribution(IKeyContribution* contribution) override;
  void AddSecret(const uint8_t secret[16]);
  // False when no contribution was added or one could not be read.
  bool Finalise();
  bool IsFinalised() const { return m_finalised; }
  // The final content key; only after Finalise.
  const uint8_t* ContentKey() const { return m_finalised ? m_chain : nullptr; }

 private:
  CSMCManager* m_manager;
  CKeyedRegistry* m_registry;
  uint8_t m_chain[16];
  bool m_spoiled = false;
  uint32_t m_count = 0;
  bool m_finalised = false;
};

CContentAccessKey* CreateContentAccessKey(CSMCManager* manager, CKeyedRegistry* registry);

}  // namespace KVLDRMServices
