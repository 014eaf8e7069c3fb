#include "kelvane/CKVLState.h"

#include <algorithm>

#include "kelvane/CFSStructureKVLARB.h"
#include "kelvane/CFSStructureKVLDSI.h"
#include "kelvane/CFSStructureKVLFFITEntry.h"
#include "kelvane/CFSStructureKVLFFITHeader.h"
#include "kelvane/CFSStructureKVLFileExtent.h"
#include "kelvane/CFSStructureKVLTAS.h"
#include "kelvane/CKVLFeatureReport.h"
#include "kelvane/CKVLSecurityContext.h"
#include "kelvane/redundancy/CKVLRedundancySet.h"
#include "kelvane/redundancy/KVLRedundancyPlanning.h"
#include "portable/TempFolders.h"
#include "udf/creator/StructureGroup.h"
#include "kelvane/services/ContentKeyDerivation.h"
#include "kelvane/services/IPrivateKey.h"
#include "kelvane/services/IPublicKey.h"
#include "kelvane/services/KeyContributions.h"
#include "udf/creator/LayoutFault.h"
#include "udf/model/BoundaryPadding.h"
#include "udf/model/CFSStructureClone.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/FixedPadding.h"
#include "udf/model/IPositionManager.h"
#include "portable/CTextError.h"
#include "vexaerr/CVexaErrorList.h"

namespace udf {

namespace {

constexpr const wchar_t* kSourceFile = L"CKVLState";
constexpr uint32_t kErrorIcon = 32513;

uint64_t BlockOf(const IFSStructureUDF* structure, const IPositionManager& pm, uint64_t blockSize) {
  if (!structure || blockSize == 0) return 0;
  const int64_t position = pm.GetPosition(structure);
  return position > 0 ? static_cast<uint64_t>(position / static_cast<int64_t>(blockSize)) : 0;
}

void Wipe(uint8_t* bytes, size_t length) {
  volatile uint8_t* p = bytes;
  while (length--) *p++ = 0;
}

}  // namespace

CKVLState::CKVLState(CProgress* progress, uint64_t blockSize, uint64_t packetSize)
    : m_progress(progress), m_blockSize(blockSize), m_packetSize(packetSize) {}

CKVLState::~CKVLState() = default;

void CKVLState::LayoutChanged() { m_context.reset(); }

bool CKVLState::AddFileEntry(CFSStructureKVLFileExtent* extent, IStructureTree* tree,
                             ISerialisationProgress* progress) {
  if (!extent || !tree) return false;
  LayoutChanged();
  if (!m_fileTable) {
    m_fileTable = new CFSStructureComposite(tree, L"Kelvane File Fragment Information Table", progress);
    m_fileTable->Add(new CFSStructureKVLFFITHeader(this));
  }
  ++m_protectedFileCount;
  const uint8_t mode = extent->GetAccessMode();
  const bool password = extent->GetPasswordFlag() != 0;
  m_accessModes |= mode;
  m_anyDigestFlag |= extent->GetDigestFlag();
  m_anyPasswordFlag |= extent->GetPasswordFlag();
  m_anyFurtherFile = m_anyFurtherFile || mode == 1;
  if (password && mode != 1) m_needs[0] = true;
  if (!password && mode == 1) m_needs[1] = true;
  if (password && mode == 1) m_needs[2] = true;
  m_fileTable->Add(new CFSStructureKVLFFITEntry(extent));
  return true;
}

CFSStructureKVLTAS* CKVLState::CreateTAS() { return new CFSStructureKVLTAS(this); }

CFSStructureComposite* CKVLState::CreateStructures(IStructureTree* tree, IPositionManager*,
                                                   ISerialisationProgress* progress) {
  if (!tree) return nullptr;
  LayoutChanged();
  const auto blockBoundary = static_cast<int64_t>(m_blockSize);
  auto pad = [](int64_t boundary) { return new CFSStructurePad(new BoundaryPadding(boundary, 0)); };
  if (!m_main) {
    m_main = new CFSStructureComposite(tree, L"Kelvane structures", progress);
    m_backup = new CFSStructureComposite(tree, L"Kelvane structures (backup)", progress);
    auto* arb = new CFSStructureKVLARB(m_options.revocationBlock, m_options.revocationLength,
                                       m_options.revocationReserved);
    m_revocationBlock = arb;
    m_revocationBlockMirror = new CFSStructureClone(arb, progress);
    m_main->Add(arb);
    m_main->Add(pad(blockBoundary));
    m_backup->Add(m_revocationBlockMirror);
    m_backup->Add(pad(blockBoundary));
    if (m_fileTable) {
      m_fileTableMirror = new CFSStructureClone(m_fileTable, progress);
      m_main->Add(m_fileTable);
      m_main->Add(pad(blockBoundary));
      m_backup->Add(m_fileTableMirror);
      m_backup->Add(pad(blockBoundary));
    }
    if (m_options.reliabilityRequested == 1) {
      auto* map = new CFSStructureComposite(tree, L"Kelvane data reliability map", progress);
      auto* mapBackup =
          new CFSStructureComposite(tree, L"Kelvane data reliability map (backup)", progress);
      m_reliabilityFeature =
          new CFSStructureComposite(tree, L"Kelvane data reliability feature", progress);
      m_main->Add(map);
      m_main->Add(pad(blockBoundary));
      m_backup->Add(mapBackup);
      m_backup->Add(pad(blockBoundary));
      m_redundancySet =
          std::make_unique<CKVLRedundancySet>(map, mapBackup, m_reliabilityFeature, m_packetSize);
    }
    if (m_options.reliabilityRequested == 1 || m_options.privateKey) {
      m_securityInformation = new CFSStructureKVLDSI(this);
      m_securityInformationMirror = new CFSStructureClone(m_securityInformation, progress);
      m_main->Add(m_securityInformation);
      m_main->Add(pad(blockBoundary));
      m_backup->Add(m_securityInformationMirror);
      m_backup->Add(pad(blockBoundary));
    }
  }
  if (!m_anchor) {
    m_anchor = new CFSStructureComposite(tree, L"Kelvane structures", progress);
    m_anchor->Add(pad(static_cast<int64_t>(m_packetSize)));
    m_anchor->Add(m_main);
    if (m_reliabilityFeature) {
      m_anchor->Add(pad(static_cast<int64_t>(m_packetSize)));
      m_anchor->Add(m_reliabilityFeature);
    }
    m_anchor->Add(m_backup);
  }
  return m_anchor;
}

bool CKVLState::Refuse(std::string reason) {
  m_setUpError = std::move(reason);
  m_context.reset();
  return false;
}

bool CKVLState::SetUpSecurity() {
  m_setUpError.clear();
  m_context = std::make_unique<CKVLSecurityContext>(m_options);
  if (!m_context->ServicesReady()) return Refuse("the security services could not be set up");
  m_context->CreateContentEncryptions();
  if (!CheckProtectedFiles() || !CheckKeys()) return false;
  if (!ReportFeatures()) return Refuse("the image uses none of the technology's features");
  return true;
}

// A file the table marks encrypted must never go out in the clear, so every key its flags
// select has to exist before anything is written.
bool CKVLState::CheckProtectedFiles() {
  const bool anyEncrypted = m_needs[0] || m_needs[1] || m_needs[2];
  if (!anyEncrypted) return true;
  if (!m_context->HasRevocationContribution()) {
    return Refuse("the revocation block has no entry on its key-bit-0 path, so protected files "
                  "cannot be encrypted");
  }
  if ((m_needs[0] || m_needs[2]) && m_options.password2.IsEmpty()) {
    return Refuse("files protected by password need a non-empty password 2");
  }
  if ((m_needs[1] || m_needs[2]) && !m_context->GetFurtherContribution()) {
    return Refuse("files in access mode 1 need the further key contribution (the access key), "
                  "which the host did not supply");
  }
  const KVLContentEncryptions encryptions = m_context->GetContentEncryptions();
  const bool present[3] = {encryptions.password != nullptr, encryptions.further != nullptr,
                           encryptions.furtherAndPassword != nullptr};
  for (int i = 0; i < 3; ++i) {
    if (m_needs[i] && !present[i]) return Refuse("a content key could not be made");
  }
  return true;
}

// The disc records the public key's id beside a signature made with the private key: a pair
// that does not belong together would make every reader reject the disc.
bool CKVLState::CheckKeys() {
  KVLDRMServices::IPrivateKey* privateKey = m_options.privateKey;
  KVLDRMServices::IPublicKey* publicKey = m_options.publicKey;
  if (!privateKey || !publicKey) return true;
  if (!privateKey->MatchesPublicKey(publicKey)) {
    return Refuse("the private key does not belong to the public key");
  }
  uint8_t probe[20] = {};
  uint8_t signature[256] = {};
  if (!privateKey->Sign(signature, probe) || !publicKey->Verify(signature, probe)) {
    return Refuse("a signature made with the private key does not verify with the public key");
  }
  return true;
}

bool CKVLState::ReportFeatures() {
  int accessLevel = 0;
  if (m_accessModes != 0) accessLevel = m_options.password1.IsEmpty() ? 1 : 2;
  const bool signing = m_options.privateKey != nullptr;
  double ratio = -1.0;
  bool reliability = false;
  if (m_redundancySet) {
    KVLFraction fraction = m_redundancySet->GetReliabilityRatio();
    if (fraction.denominator == 0) fraction.denominator = 1;
    if (uint32_t* record = m_options.hostResultRecord) {
      record[1] = static_cast<uint32_t>(fraction.numerator);
      record[2] = static_cast<uint32_t>(fraction.denominator);
    }
    ratio = static_cast<double>(fraction.numerator) / static_cast<double>(fraction.denominator);
    reliability = ratio > 0.0;
  }
  const bool inUse =
      m_accessModes != 0 || m_anyPasswordFlag || m_anyDigestFlag || signing || reliability;
  if (!inUse) return false;
  const CKVLFeatureReport report(m_anyDigestFlag, m_anyPasswordFlag, accessLevel, ratio,
                                 signing ? 1 : 0, m_options.label.GetString());
  ERRAdd(report);
  return true;
}

bool CKVLState::WriteData(IFSStructureUDF& structure, const IPositionManager& pm,
                          IDataReceiver* out) {
  if (!out) return false;
  if (!m_context) {
    // Without the checked keys a protected file would go out in the clear.
    ERRAdd(CTextError(L"The Kelvane technology's security set-up was not made for this layout, "
                      L"so its structures are not written.",
                      kSourceFile, __LINE__, 0, nullptr, 1, kErrorIcon));
    return false;
  }
  const auto blockSize = static_cast<int64_t>(m_blockSize);
  // The set numbers packets by where the structure lies, whatever order the groups come in.
  if (m_redundancySet) m_redundancySet->BeginWrite(pm, pm.GetPosition(&structure));
  CKVLDataReceiver receiver(out, m_blockSize, GetContentEncryptions(),
                            m_options.privateKey != nullptr, m_redundancySet.get());
  const bool written =
      structure.WritePart(0, structure.GetSize(pm, blockSize), pm, receiver, blockSize);
  if (written && !receiver.Close()) {
    // Its last block was neither sent nor will be: the image would miss it.
    RaiseLayoutFault("a protected file's last block was not completed by the padding behind it "
                     "at CKVLState::WriteData()",
                     kSourceFile, __LINE__);
  }
  return written;
}

bool CKVLState::AddTrackRedundancy(IFSStructureUDF* content, int64_t capacity,
                                   const std::vector<StructureGroup>& groups,
                                   IPositionManager* pm, ISerialisationProgress* progress,
                                   int64_t sessionStart) {
  if (!m_redundancySet || !content || !pm || capacity < 0) return true;
  const auto blockSize = static_cast<int64_t>(m_blockSize);
  // The pads that put the map and the reliability data on packet boundaries take up to a
  // packet each, and the map's block pads a block each; the data must not run into what
  // follows the track.
  const int64_t slack = 2 * static_cast<int64_t>(m_packetSize) + 2 * blockSize;
  auto remainingOf = [&] {
    return capacity - CountStructureGroupBlocks(groups, *pm, blockSize) * blockSize - slack;
  };
  int64_t remaining = remainingOf();
  const int64_t protectedEnd = pm->GetPosition(content) + content->GetSize(*pm, blockSize);
  while (m_redundancySet->GetEntries().size() < CKVLRedundancySet::kMaximumEntries &&
         remaining >= 3 * static_cast<int64_t>(m_packetSize)) {
    if (!AddRedundancyEntry(*m_redundancySet, sessionStart, protectedEnd, remaining, m_blockSize,
                            pm, progress, this, GetTempFolderFreeSpace())) {
      remaining = 0;
      break;
    }
    pm->InvalidateAt(m_anchor);
    remaining = remainingOf();
  }
  if (m_redundancySet->GetEntries().size() >= CKVLRedundancySet::kMaximumEntries) remaining = 0;
  if (m_accessModes != 0 && m_options.trackFillMode == 1 && m_anchor) {
    const int64_t blocks = remaining / blockSize;
    if (blocks > 0) m_anchor->Add(new CFSStructurePad(new FixedPadding(blocks * blockSize)));
  }
  return true;
}

KVLAnchorLocations CKVLState::GetAnchorLocations(const IPositionManager& pm,
                                                 uint64_t blockSize) const {
  KVLAnchorLocations locations;
  locations.revocationBlock = BlockOf(m_revocationBlock, pm, blockSize);
  locations.revocationBlockMirror = BlockOf(m_revocationBlockMirror, pm, blockSize);
  locations.securityInformation = BlockOf(m_securityInformation, pm, blockSize);
  locations.securityInformationMirror = BlockOf(m_securityInformationMirror, pm, blockSize);
  locations.fileTable = BlockOf(m_fileTable, pm, blockSize);
  locations.fileTableMirror = BlockOf(m_fileTableMirror, pm, blockSize);
  return locations;
}

KVLFileTableHeaderFields CKVLState::GetFFITHeaderFields() const {
  KVLFileTableHeaderFields fields;
  fields.accessModes = m_accessModes;
  fields.anyPasswordFlag = m_anyPasswordFlag != 0;
  fields.anyDigestFlag = m_anyDigestFlag != 0;
  fields.entryCount = m_protectedFileCount;
  uint8_t secret[16];
  if (!m_options.password2.IsEmpty()) {
    KVLDRMServices::TextContributionSecret(m_options.password2.GetText().c_str(), secret);
    KVLDRMServices::ContributionCheckValue(secret, fields.checkValue2.data());
    Wipe(secret, sizeof secret);
  }
  KVLDRMServices::IKeyContribution* further =
      m_context ? m_context->GetFurtherContribution() : nullptr;
  uint8_t furtherSecret[16];
  if (!m_options.password1.IsEmpty() && further &&
      KVLDRMServices::ReadContributionSecret(further, furtherSecret)) {
    KVLDRMServices::TextContributionSecret(m_options.password1.GetText().c_str(), secret);
    KVLDRMServices::CombinedCheckValue(secret, furtherSecret, fields.checkValue1.data());
    Wipe(secret, sizeof secret);
    Wipe(furtherSecret, sizeof furtherSecret);
  }
  return fields;
}

KVLContentEncryptions CKVLState::GetContentEncryptions() const {
  return m_context ? m_context->GetContentEncryptions() : KVLContentEncryptions{};
}

}  // namespace udf
