#pragma once
#include <memory>

#include "kelvane/CKVLDataReceiver.h"

namespace KVLDRMServices {
class IContentEncryption;
class IKeyContribution;
}  // namespace KVLDRMServices

namespace udf {

struct CKVLOptions;

// The keys of one image's protected files: the services held for as long as the context
// lives, and the three content encryptions built from the revocation block, the further
// contribution and password 2.
class CKVLSecurityContext {
 public:
  explicit CKVLSecurityContext(const CKVLOptions& options);
  ~CKVLSecurityContext();
  CKVLSecurityContext(const CKVLSecurityContext&) = delete;
  CKVLSecurityContext& operator=(const CKVLSecurityContext&) = delete;

  bool ServicesReady() const { return m_servicesReady; }
  // False when the revocation block yields no contribution: then no encryption exists.
  bool CreateContentEncryptions();
  bool HasRevocationContribution() const { return m_hasRevocationContribution; }
  KVLDRMServices::IKeyContribution* GetFurtherContribution() const { return m_furtherContribution.get(); }
  KVLContentEncryptions GetContentEncryptions() const;

 private:
  static void UseAesInstructions();
  std::unique_ptr<KVLDRMServices::IContentEncryption> Build(
      std::initializer_list<KVLDRMServices::IKeyContribution*> contributions) const;

  const CKVLOptions& m_options;
  bool m_servicesReady = false;
  bool m_hasRevocationContribution = false;
  std::unique_ptr<KVLDRMServices::IContentEncryption> m_password;
  std::unique_ptr<KVLDRMServices::IContentEncryption> m_further;
  std::unique_ptr<KVLDRMServices::IContentEncryption> m_furtherAndPassword;
  std::unique_ptr<KVLDRMServices::IKeyContribution> m_furtherContribution;
};

}  // namespace udf
