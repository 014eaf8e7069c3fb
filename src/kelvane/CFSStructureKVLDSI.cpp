#include "kelvane/CFSStructureKVLDSI.h"

#include "kelvane/CKVLSecurityInformationDescriptor.h"
#include "kelvane/CKVLState.h"
#include "kelvane/WriteSecurityInformation.h"
#include "kelvane/services/IPublicKey.h"

namespace udf {

namespace {

CKVLSecurityInformationDescriptor Describe(const CKVLState& state) {
  CKVLSecurityInformationDescriptor::KeyId keyId{};
  if (KVLDRMServices::IPublicKey* key = state.GetOptions().publicKey) key->GetId(keyId.data());
  // The reliability entries join here once the image carries reliability data.
  return CKVLSecurityInformationDescriptor(keyId, {});
}

}  // namespace

CFSStructureKVLDSI::CFSStructureKVLDSI(const CKVLState* state)
    : CFSStructureUDF(L"Kelvane Security Information"), m_state(state) {}

int64_t CFSStructureKVLDSI::GetSize(const IPositionManager&, int64_t) const {
  return static_cast<int64_t>(CKVLSecurityInformationDescriptor::SizeFor(0));
}

bool CFSStructureKVLDSI::Write(const IPositionManager&, IDataReceiver& receiver, int64_t) {
  const CKVLOptions& options = m_state->GetOptions();
  return WriteSecurityInformation(Describe(*m_state), options.privateKey, options.publicKey,
                                  receiver);
}

}  // namespace udf
