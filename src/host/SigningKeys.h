#pragma once
#include <memory>
#include <string>

#include "kelvane/services/IPrivateKey.h"
#include "kelvane/services/IPublicKey.h"

// The key pair that signs an image, loaded from the DER files the command line names. The host
// makes them with the services' own key loaders, linked into the host from their sources, since
// the library shows a host nothing but OpenGenerator. Problems name the file and what is wrong,
// never a byte of a key.
class SigningKeys {
 public:
  // False, with the problem set, when a file cannot be read, holds no 2048-bit RSA key of its
  // kind, or the two keys are not one pair.
  bool Load(const std::string& privateKeyPath, const std::string& publicKeyPath, std::string& problem);

  KVLDRMServices::IPrivateKey* PrivateKey() const { return m_privateKey.get(); }
  KVLDRMServices::IPublicKey* PublicKey() const { return m_publicKey.get(); }

 private:
  std::unique_ptr<KVLDRMServices::IPrivateKey> m_privateKey;
  std::unique_ptr<KVLDRMServices::IPublicKey> m_publicKey;
};
