#include "kelvane/services/CDaviesMeyerDigest.h"

#include <algorithm>
#include <cstring>

#include "kelvane/services/ByteAes.h"

namespace ByteAes {

CDaviesMeyerDigest::CDaviesMeyerDigest(const uint8_t iv[16]) {
  std::memcpy(m_chain, iv, sizeof m_chain);
}

CDaviesMeyerDigest::~CDaviesMeyerDigest() {
  explicit_bzero(m_chain, sizeof m_chain);
  explicit_bzero(m_partial, sizeof m_partial);
}

bool CDaviesMeyerDigest::Compress(const uint8_t block[16]) {
  AesDecryptContext context;
  uint8_t decrypted[16];
  const bool ok = TableDecryptKey128(block, &context) == 0 && TableDecryptBlock(m_chain, decrypted, &context) == 0;
  if (ok) XorBlock(m_chain, decrypted);
  explicit_bzero(&context, sizeof context);
  return ok;
}

bool CDaviesMeyerDigest::Update(const uint8_t* data, uint64_t length) {
  m_byteCount += length;
  if (m_partialCount) {
    const uint64_t take = std::min<uint64_t>(16 - m_partialCount, length);
    std::memcpy(m_partial + m_partialCount, data, take);
    m_partialCount += static_cast<uint32_t>(take);
    data += take;
    length -= take;
    if (m_partialCount < 16) return true;
    m_partialCount = 0;
    if (!Compress(m_partial)) return false;
  }
  for (; length >= 16; data += 16, length -= 16)
    if (!Compress(data)) return false;
  std::memcpy(m_partial, data, length);
  m_partialCount = static_cast<uint32_t>(length);
  return true;
}

bool CDaviesMeyerDigest::Final(uint8_t digest[16]) {
  uint8_t padding[32] = {};
  padding[m_partialCount] = 0x80;
  std::memcpy(padding, m_partial, m_partialCount);
  const size_t blocks = m_partialCount < 8 ? 1 : 2;
  StoreBE64(padding + 16 * blocks - 8, m_byteCount * 8);
  bool ok = true;
  for (size_t b = 0; b < blocks && ok; ++b) ok = Compress(padding + 16 * b);
  explicit_bzero(padding, sizeof padding);
  if (ok) std::memcpy(digest, m_chain, 16);
  return ok;
}

}  // namespace ByteAes
