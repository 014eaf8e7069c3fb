/*
 * Answers the generator's questions about one image from the command line's options, the source
 * tree and the optional technology record. The setters in the header fill in session start, boot
 * image and technology, and the getters read them on each call. Pointers handed out lead to
 * members or to objects the caller owns, so the compilation must outlive their use. Layout checks
 * are the one stateful part: they may resize the recorder and remember a rejected size.
 */
#include "host/CFolderCompilation.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "host/CHostFileItem.h"
#include "host/CHostFolderItem.h"
#include "host/IsoName.h"
#include "host/TechnologyPasswords.h"
#include "host/UtcCalendarTime.h"
#include "iso9660/ISOVolumeInfo.h"
#include "iso9660/JolietVolumeInfo.h"
#include "portable/TextConversion.h"
#include "udfgen/IPasswordString.h"
#include "udfgen/TechnologySettings.h"
#include "udfgen/VolumeIdRecord.h"

// The options and the recorder are held by reference and must outlive this object. The volume
// identifier is encoded once per name space, as big-endian UTF-16 and as an ISO name.
CFolderCompilation::CFolderCompilation(const HostOptions& options, CHostFolderItem* root,
                                       CHostFileItem* firstFile, const std::wstring& volumeId,
                                       CSimulatedRecorder& recorder)
    : m_options(options),
      m_root(root),
      m_firstFile(firstFile),
      m_recorder(recorder),
      m_volumeId(WideToBigEndianUtf16(volumeId), CHostNameBuffer::kSixteenBitBigEndian),
      m_isoVolumeId(MakeIsoName(volumeId, true)) {}

// The volume is made now. Readers show its creation date and, from it, the root directory's;
// left unset, both read as "not specified", which most listings show as the year 1900.
void CFolderCompilation::FillISOVolumeInfo(ISOVolumeInfo* info) {
  info->defaultVersion = '1';
  info->gmtOffset = 0;
  // Modification is copied only when the conversion succeeds; otherwise the caller's value stays.
  if (UtcCalendarTime(std::time(nullptr), &info->creation)) info->modification = info->creation;
  // An identifier longer than the field is cut to fit, with its terminator kept.
  std::snprintf(info->volumeIdentifier, sizeof info->volumeIdentifier, "%s", m_isoVolumeId.c_str());
}

void CFolderCompilation::FillJolietVolumeInfo(JolietVolumeInfo* info) {
  info->wantsJoliet = 1;
  info->volumeIdentifier = &m_volumeId;
}

// The medium holds the earlier sessions as well as this one.
int CFolderCompilation::CheckLayoutSize(uint64_t sessionBlocks) {
  // The sum is taken in 64 bits: a session starting at 500 with 300 blocks needs 800.
  const uint64_t blocks = m_sessionStart + sessionBlocks;
  if (m_recorder.Medium().capacityBlocks == 0) {
    // The second layout is accepted whatever its size, so the generator cannot be sent round
    // forever. A first layout that already matches the capacity needs no repeat.
    if (m_laidOutAgain || blocks == m_recorder.Capacity()) return kLayoutAccepted;
    m_laidOutAgain = true;
    m_recorder.SetCapacity(blocks);
    return kLayoutAgain;
  }
  if (blocks <= m_recorder.Capacity()) return kLayoutAccepted;
  // This is the total including the earlier sessions, not the size of this session alone.
  m_rejectedBlocks = blocks;
  return kLayoutRejected;
}

void CFolderCompilation::GetVolumeId(VolumeIdRecord* volumeId) {
  if (!volumeId) return;
  volumeId->name = &m_volumeId;
  // Without an earlier session the record's start sector is left as the caller set it.
  if (m_sessionStart > 0) volumeId->startSector = static_cast<int32_t>(m_sessionStart);
}

CFileSystemItem* CFolderCompilation::GetRootItem() { return m_root; }

CFileItem* CFolderCompilation::GetDataItemListA() { return m_firstFile; }

bool CFolderCompilation::GetKeys(KVLDRMServices::IPrivateKey** privateKey, KVLDRMServices::IPublicKey** publicKey,
                                 std::wstring* label) {
  // True means that the technology is on, not that keys exist: an unsigned image yields true with
  // null keys. Each output is optional.
  if (!m_technology) return false;
  if (privateKey) *privateKey = m_technology->privateKey;
  if (publicKey) *publicKey = m_technology->publicKey;
  if (label) *label = m_technology->label;
  return true;
}

void CFolderCompilation::GetTechnologySettings(TechnologySettings* settings) {
  const TechnologyOptions& technology = m_options.technology;
  if (!settings || !technology.reliability) return;
  settings->reliabilityRequested = 1;
  // Reliability without a factor sets only the request flag, so the two cases stay
  // distinguishable.
  if (!technology.reliabilityFactor) return;
  settings->hasReliabilityFactor = 1;
  settings->reliabilityFactor = *technology.reliabilityFactor;
}

void CFolderCompilation::GetPassword1(IPasswordString* password) {
  if (!password) return;
  const TechnologyPasswords* passwords = m_technology ? m_technology->passwords : nullptr;
  // Without passwords an empty string is assigned, so no earlier content of the caller's object
  // remains.
  password->Assign(passwords ? passwords->password1.c_str() : L"");
}

bool CFolderCompilation::GetFurtherKeyContribution(uint8_t* secret) {
  const uint8_t* key = m_technology ? m_technology->accessKey : nullptr;
  if (!key || !secret) return false;
  // The caller's buffer must hold 16 bytes; it is untouched when the answer is false.
  std::memcpy(secret, key, 16);
  return true;
}

void CFolderCompilation::GetPassword2(IPasswordString* password) {
  if (!password) return;
  const TechnologyPasswords* passwords = m_technology ? m_technology->passwords : nullptr;
  password->Assign(passwords ? passwords->password2.c_str() : L"");
}
