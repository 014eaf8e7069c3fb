#pragma once
#include <cstdint>

namespace KVLDRMServices {

// Folds 16-byte key contributions, in the order the encryption fixes, into one content key (see
// ContentKeyDerivation.h). Finalising fixes the key; later contributions are ignored. The
// material is wiped when the key is destroyed.
class CContentAccessKey {
 public:
  CContentAccessKey();
  ~CContentAccessKey();
  CContentAccessKey(const CContentAccessKey&) = delete;
  CContentAccessKey& operator=(const CContentAccessKey&) = delete;

  void AddSecret(const uint8_t secret[16]);
  // False when no contribution was added: there is nothing to key the content with.
  bool Finalise();
  bool IsFinalised() const { return m_finalised; }
  // The final content key; only after Finalise.
  const uint8_t* ContentKey() const { return m_finalised ? m_chain : nullptr; }

 private:
  uint8_t m_chain[16];
  uint32_t m_count = 0;
  bool m_finalised = false;
};

CContentAccessKey* CreateContentAccessKey();

}  // namespace KVLDRMServices
