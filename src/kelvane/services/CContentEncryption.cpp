#include "kelvane/services/CContentEncryption.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/ContentKeyDerivation.h"

namespace KVLDRMServices {
namespace {

// Sectors are encrypted in groups so that the processor path can interleave them; the group
// bounds the initial values kept on the stack.
constexpr uint32_t kGroup = 64;

}  // namespace

CContentEncryption::~CContentEncryption() {
  explicit_bzero(m_key, sizeof m_key);
  explicit_bzero(&m_ivContext, sizeof m_ivContext);
  explicit_bzero(&m_ivSchedule, sizeof m_ivSchedule);
}

bool CContentEncryption::SetAccessKey(IContentAccessKey* key) {
  auto* accessKey = dynamic_cast<CContentAccessKey*>(key);
  if (!accessKey || !accessKey->Finalise()) return false;
  std::memcpy(m_key, accessKey->ContentKey(), sizeof m_key);
  uint8_t ivKey[16];
  SectorIvKey(m_key, ivKey);
  FastAes::AesEncryptKey128(ivKey, &m_ivContext);
  if (FastAes::HasAesInstructions()) FastAes::AesNiExpandKey128(ivKey, &m_ivSchedule);
  explicit_bzero(ivKey, sizeof ivKey);
  m_ready = true;
  return true;
}

void CContentEncryption::SectorIvs(uint32_t firstSector, uint32_t count, uint8_t (*ivs)[16]) const {
  // The sector numbers' blocks are built in place and encrypted together, as ECB.
  std::memset(ivs, 0, size_t{count} * 16);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t sector = firstSector + i;
    ivs[i][0] = static_cast<uint8_t>(sector >> 24);
    ivs[i][1] = static_cast<uint8_t>(sector >> 16);
    ivs[i][2] = static_cast<uint8_t>(sector >> 8);
    ivs[i][3] = static_cast<uint8_t>(sector);
  }
  uint32_t processor = 0;
  FastAes::GetCryptoFeatures(&processor);
  if (processor)
    FastAes::AesNiEcbEncrypt128(ivs[0], ivs[0], size_t{count} * 16, &m_ivSchedule);
  else
    FastAes::AesEcbEncrypt(ivs[0], ivs[0], size_t{count} * 16, &m_ivContext);
}

bool CContentEncryption::Encrypt(uint32_t firstSector, uint8_t* data, uint32_t sectorCount) {
  if (!m_ready || (sectorCount && !data)) return false;
  uint8_t ivs[kGroup][16];
  bool ok = true;
  for (uint32_t done = 0; done < sectorCount && ok; done += kGroup) {
    const uint32_t count = std::min(kGroup, sectorCount - done);
    SectorIvs(firstSector + done, count, ivs);
    uint8_t* sectors = data + size_t{done} * kContentSectorSize;
    ok = FastAes::ContentCbcEncryptStreams(ivs, m_key, sectors, kContentSectorSize, count, sectors) == 1;
  }
  explicit_bzero(ivs, sizeof ivs);
  return ok;
}

bool CContentEncryption::Decrypt(uint32_t firstSector, uint8_t* data, uint32_t sectorCount) {
  if (!m_ready || (sectorCount && !data)) return false;
  uint8_t iv[1][16];
  bool ok = true;
  for (uint32_t i = 0; i < sectorCount && ok; ++i) {
    SectorIvs(firstSector + i, 1, iv);
    uint8_t* sector = data + size_t{i} * kContentSectorSize;
    ok = FastAes::ContentCbcDecrypt(iv[0], m_key, sector, kContentSectorSize, sector, nullptr) == 1;
  }
  explicit_bzero(iv, sizeof iv);
  return ok;
}

CContentEncryption* CreateContentEncryption() {
  return new (std::nothrow) CContentEncryption();
}

}  // namespace KVLDRMServices
