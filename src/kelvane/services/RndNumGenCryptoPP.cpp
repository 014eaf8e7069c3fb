#include "kelvane/services/RndNumGenCryptoPP.h"

#include "kelvane/services/RandomSourceFailed.h"
#include "kelvane/services/RandomWord32.h"

CryptoPP::byte RndNumGenCryptoPP::GenerateByte() {
  uint8_t byte = 0;
  if (!m_provider->GetRandomByte(&byte)) throw RandomSourceFailed();
  ++m_bytesServed;
  return byte;
}

unsigned int RndNumGenCryptoPP::GenerateBit() {
  if (m_bitsLeft == 0) {
    m_bufferedByte = GenerateByte();
    m_bitsLeft = 8;
  }
  --m_bitsLeft;
  ++m_bitsServed;
  return (m_bufferedByte >> m_bitsLeft) & 1;
}

CryptoPP::word32 RndNumGenCryptoPP::GenerateWord32(CryptoPP::word32 min, CryptoPP::word32 max) {
  return DrawWord32(min, max, [this] { return GenerateByte(); });
}

void RndNumGenCryptoPP::GenerateBlock(CryptoPP::byte* output, size_t size) {
  for (size_t i = 0; i < size; ++i) output[i] = GenerateByte();
}

void RndNumGenCryptoPP::DiscardBytes(size_t n) {
  while (n-- > 0) GenerateByte();
}
