#include "kelvane/services/CContentHashGeneratorAESHash.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "kelvane/services/PublicKeyMaterial.h"

namespace KVLDRMServices {

CContentHashGeneratorAESHash::CContentHashGeneratorAESHash() {
  std::memset(m_partial, 0, sizeof m_partial);
  Init();
}

CContentHashGeneratorAESHash::~CContentHashGeneratorAESHash() {
  explicit_bzero(m_chain, sizeof m_chain);
  explicit_bzero(m_partial, sizeof m_partial);
}

void CContentHashGeneratorAESHash::Init() {
  PublicKeyMaterial::AesHashInitialValue(m_chain);
  m_partialCount = 0;
  m_byteCount = 0;
  m_initialised = true;
}

void CContentHashGeneratorAESHash::Compress(const uint8_t block[16]) {
  uint8_t encrypted[16];
  m_aes.SetKey(m_chain, sizeof m_chain);
  m_aes.ProcessBlock(block, encrypted);
  for (int i = 0; i < 16; ++i) m_chain[i] = static_cast<uint8_t>(encrypted[i] ^ block[i]);
}

void CContentHashGeneratorAESHash::Update(const void* data, uint32_t length) {
  if (!m_initialised) Init();
  if (length == 0 || !data) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  m_byteCount += length;
  if (m_partialCount) {
    const uint32_t take = std::min<uint32_t>(16 - m_partialCount, length);
    std::memcpy(m_partial + m_partialCount, bytes, take);
    m_partialCount += take;
    bytes += take;
    length -= take;
    if (m_partialCount < 16) return;
    Compress(m_partial);
    m_partialCount = 0;
  }
  for (; length >= 16; bytes += 16, length -= 16) Compress(bytes);
  std::memcpy(m_partial, bytes, length);
  m_partialCount = length;
}

bool CContentHashGeneratorAESHash::Final(uint8_t out[16]) {
  if (!out || !m_initialised || m_byteCount == 0) return false;
  if (m_partialCount) {
    std::memset(m_partial + m_partialCount, 0, 16 - m_partialCount);
    Compress(m_partial);
  }
  std::memcpy(out, m_chain, sizeof m_chain);
  explicit_bzero(m_partial, sizeof m_partial);
  m_partialCount = 0;
  m_initialised = false;
  return true;
}

IContentHashGeneratorAESHash* CreateContentHashGeneratorAESHash() {
  return new (std::nothrow) CContentHashGeneratorAESHash();
}

}  // namespace KVLDRMServices
