#include "kelvane/services/NullHashAndSHA1.h"

#include <string.h>

#include <algorithm>
#include <cstring>

NullHashAndSHA1::~NullHashAndSHA1() { explicit_bzero(m_buffer.data(), m_buffer.size()); }

void NullHashAndSHA1::Update(const CryptoPP::byte* input, size_t length) {
  if (m_passThrough) {
    std::memcpy(m_buffer.data(), input, std::min(length, m_buffer.size()));
  } else {
    m_sha1.Update(input, length);
  }
}

void NullHashAndSHA1::TruncatedFinal(CryptoPP::byte* digest, size_t digestSize) {
  if (m_passThrough) {
    // Restart finishes with no output at all.
    if (digest && digestSize) std::memcpy(digest, m_buffer.data(), std::min(digestSize, m_buffer.size()));
    m_passThrough = 0;
  } else {
    m_sha1.TruncatedFinal(digest, digestSize);
  }
}
