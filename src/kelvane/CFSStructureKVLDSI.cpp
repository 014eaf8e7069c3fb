#include "kelvane/CFSStructureKVLDSI.h"

#include "kelvane/CKVLSecurityInformationDescriptor.h"
#include "kelvane/CKVLState.h"
#include "kelvane/WriteSecurityInformation.h"
#include "kelvane/redundancy/CKVLRedundancySet.h"
#include "kelvane/services/IPublicKey.h"

namespace udf {

namespace {

CKVLSecurityInformationDescriptor Describe(const CKVLState& state, const IPositionManager& pm,
                                           int64_t blockSize) {
  CKVLSecurityInformationDescriptor::KeyId keyId{};
  if (KVLDRMServices::IPublicKey* key = state.GetOptions().publicKey) key->GetId(keyId.data());
  const CKVLRedundancySet* set = state.GetRedundancySet();
  return CKVLSecurityInformationDescriptor(
      keyId, set ? set->GetRecords(pm, static_cast<uint64_t>(blockSize))
                 : std::vector<KVLRedundancyRecordFields>{});
}

}  // namespace

CFSStructureKVLDSI::CFSStructureKVLDSI(const CKVLState* state)
    : CFSStructureUDF(L"Kelvane Security Information"), m_state(state) {}

int64_t CFSStructureKVLDSI::GetSize(const IPositionManager&, int64_t) const {
  const CKVLRedundancySet* set = m_state->GetRedundancySet();
  return static_cast<int64_t>(
      CKVLSecurityInformationDescriptor::SizeFor(set ? set->GetEntries().size() : 0));
}

bool CFSStructureKVLDSI::Write(const IPositionManager& pm, IDataReceiver& receiver,
                               int64_t blockSize) {
  const CKVLOptions& options = m_state->GetOptions();
  return WriteSecurityInformation(Describe(*m_state, pm, blockSize), options.privateKey,
                                  options.publicKey, receiver);
}

}  // namespace udf
