#include "kelvane/CKVLSecurityContext.h"

#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/CContentEncryption.h"
#include "kelvane/services/CCryptoFeatures.h"
#include "kelvane/services/IKeyContribution.h"
#include "kelvane/services/KeyContributions.h"
#include "kelvane/services/SecurityServices.h"
#include "udf/settings/CKVLOptions.h"

namespace udf {

CKVLSecurityContext::CKVLSecurityContext(const CKVLOptions& options) : m_options(options) {
  m_servicesReady = KVLDRMServices::SecurityServicesInit() == 1;
  if (!m_servicesReady) return;
  UseAesInstructions();
  // Without it the set-up refuses files in access mode 1 rather than write them in the clear.
  if (m_options.furtherContribution.IsPresent()) {
    m_furtherContribution.reset(
        KVLDRMServices::CreateFurtherKeyContribution(m_options.furtherContribution.GetBytes()));
  }
}

// The sectors of a protected file are encrypted several times faster on the processor's AES
// instructions than on the tables; both give the same bytes.
void CKVLSecurityContext::UseAesInstructions() {
  std::unique_ptr<KVLDRMServices::ICryptoFeatures> features(KVLDRMServices::CreateCryptoFeatures());
  uint32_t available = 0;
  if (!features || !features->GetAvailableFeatures(&available)) return;
  if (available & CCryptoFeatures::kAesInstructions)
    features->SetFeature(CCryptoFeatures::kAesInstructions, true);
}

CKVLSecurityContext::~CKVLSecurityContext() {
  // Keys and contributions live in the services' containers: they go before the services do.
  m_password.reset();
  m_further.reset();
  m_furtherAndPassword.reset();
  m_furtherContribution.reset();
  if (m_servicesReady) KVLDRMServices::SecurityServicesShutdown();
}

std::unique_ptr<KVLDRMServices::IContentEncryption> CKVLSecurityContext::Build(
    std::initializer_list<KVLDRMServices::IKeyContribution*> contributions) const {
  std::unique_ptr<KVLDRMServices::CContentAccessKey> key(KVLDRMServices::CreateContentAccessKey(
      KVLDRMServices::ContainerManager(), KVLDRMServices::KeyedRegistry()));
  if (!key) return nullptr;
  for (KVLDRMServices::IKeyContribution* contribution : contributions) key->AddContribution(contribution);
  std::unique_ptr<KVLDRMServices::IContentEncryption> encryption(
      KVLDRMServices::CreateContentEncryption());
  if (!encryption || !encryption->SetAccessKey(key.get())) return nullptr;
  return encryption;
}

bool CKVLSecurityContext::CreateContentEncryptions() {
  if (!m_servicesReady) return false;
  std::unique_ptr<KVLDRMServices::IKeyContribution> revocation(
      KVLDRMServices::CreateRevocationKeyContribution(m_options.revocationBlock,
                                                      m_options.revocationLength));
  m_hasRevocationContribution = revocation != nullptr;
  if (!revocation) return false;
  std::unique_ptr<KVLDRMServices::IKeyContribution> text;
  if (!m_options.password2.IsEmpty()) {
    text.reset(KVLDRMServices::CreateTextKeyContribution(m_options.password2.GetText().c_str()));
  }
  KVLDRMServices::IKeyContribution* further = m_furtherContribution.get();
  if (further) m_further = Build({revocation.get(), further});
  if (text) m_password = Build({revocation.get(), text.get()});
  if (further && text) m_furtherAndPassword = Build({revocation.get(), further, text.get()});
  return true;
}

KVLContentEncryptions CKVLSecurityContext::GetContentEncryptions() const {
  return {m_password.get(), m_further.get(), m_furtherAndPassword.get()};
}

}  // namespace udf
