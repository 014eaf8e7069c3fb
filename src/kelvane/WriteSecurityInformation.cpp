#include "kelvane/WriteSecurityInformation.h"

#include "kelvane/CKVLDataReceiver.h"
#include "kelvane/CKVLSecurityInformationDescriptor.h"
#include "kelvane/services/IPrivateKey.h"
#include "kelvane/services/IPublicKey.h"

namespace udf {

namespace {

using Signature = CKVLSecurityInformationDescriptor::Signature;

bool Sign(KVLDRMServices::IPrivateKey* privateKey, KVLDRMServices::IPublicKey* publicKey,
          IDataReceiver& receiver, Signature& signature) {
  auto* protectedReceiver = dynamic_cast<CKVLDataReceiver*>(&receiver);
  // Rendered for a part of the structure: there is no image digest to sign.
  if (!privateKey || !protectedReceiver) return true;
  const std::vector<uint8_t>& digest = protectedReceiver->GetImageDigest();
  if (!privateKey->Sign(signature.data(), digest.data())) return false;
  return !publicKey || publicKey->Verify(signature.data(), digest.data());
}

}  // namespace

bool WriteSecurityInformation(const CKVLSecurityInformationDescriptor& descriptor,
                              KVLDRMServices::IPrivateKey* privateKey,
                              KVLDRMServices::IPublicKey* publicKey, IDataReceiver& receiver) {
  const auto head = descriptor.EncodeHead();
  if (!receiver.Receive(head.data(), static_cast<int64_t>(head.size()))) return false;
  Signature signature{};
  if (!Sign(privateKey, publicKey, receiver, signature)) return false;
  if (!receiver.Receive(signature.data(), static_cast<int64_t>(signature.size()))) return false;
  for (const auto& record : descriptor.EncodeRecords()) {
    if (!receiver.Receive(record.data(), static_cast<int64_t>(record.size()))) return false;
  }
  return true;
}

}  // namespace udf
