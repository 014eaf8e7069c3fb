#pragma once

namespace KVLDRMServices {
class IPrivateKey;
class IPublicKey;
}  // namespace KVLDRMServices

namespace udf {

class CKVLSecurityInformationDescriptor;
class IDataReceiver;

// Sends the security information. With a private key and the technology's receiver, the
// signature covers the image digest taken right after the head went out; it is checked against
// the public key before it is recorded, so a disc never carries a signature its own key id
// does not verify. Any failing send, signature or check fails the write.
bool WriteSecurityInformation(const CKVLSecurityInformationDescriptor& descriptor,
                              KVLDRMServices::IPrivateKey* privateKey,
                              KVLDRMServices::IPublicKey* publicKey, IDataReceiver& receiver);

}  // namespace udf
