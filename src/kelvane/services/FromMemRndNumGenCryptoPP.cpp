#include "kelvane/services/FromMemRndNumGenCryptoPP.h"

#include "kelvane/services/RandomSourceFailed.h"
#include "kelvane/services/RandomWord32.h"

CryptoPP::byte FromMemRndNumGenCryptoPP::GenerateByte() {
  uint8_t byte = 0;
  if (m_bytesLeft > 0) {
    byte = m_buffer[m_position];
    --m_bytesLeft;
  } else if (!m_fallback || !m_fallback->GetRandomByte(&byte)) {
    throw RandomSourceFailed();
  }
  ++m_position;
  return byte;
}

unsigned int FromMemRndNumGenCryptoPP::GenerateBit() {
  if (m_bitsLeft == 0) {
    m_bufferedByte = GenerateByte();
    m_bitsLeft = 8;
  }
  --m_bitsLeft;
  return (m_bufferedByte >> m_bitsLeft) & 1;
}

CryptoPP::word32 FromMemRndNumGenCryptoPP::GenerateWord32(CryptoPP::word32 min, CryptoPP::word32 max) {
  return DrawWord32(min, max, [this] { return GenerateByte(); });
}

void FromMemRndNumGenCryptoPP::GenerateBlock(CryptoPP::byte* output, size_t size) {
  for (size_t i = 0; i < size; ++i) output[i] = GenerateByte();
}

void FromMemRndNumGenCryptoPP::DiscardBytes(size_t n) {
  while (n-- > 0) GenerateByte();
}
