#include "kelvane/services/MixedSourcesGenCryptoPP.h"

#include "kelvane/services/AbortKeyGenerationProcess.h"
#include "kelvane/services/RandomSourceFailed.h"
#include "kelvane/services/RandomWord32.h"

uint8_t MixedSourcesGenCryptoPP::NextByteOf(KVLDRMServices::IRandomNumberProvider* source) {
  uint8_t byte = 0;
  if (!source->GetRandomByte(&byte)) {
    if (source == m_sourceA) throw AbortKeyGenerationProcess();
    throw RandomSourceFailed();
  }
  return byte;
}

CryptoPP::byte MixedSourcesGenCryptoPP::GenerateByte() {
  uint8_t byte;
  if (m_mixingLimit == 0 || m_bytesGenerated >= m_mixingLimit - 1) {
    byte = NextByteOf(m_sourceB);
  } else {
    uint8_t fromA = NextByteOf(m_sourceA);
    byte = fromA ^ NextByteOf(m_sourceB);
  }
  ++m_bytesGenerated;
  uint32_t percent = m_bytesGenerated < m_progressTotal
                         ? static_cast<uint32_t>(uint64_t{m_bytesGenerated} * 100 / m_progressTotal)
                         : 100;
  if (!m_sourceA->ReportProgress(percent)) throw AbortKeyGenerationProcess();
  return byte;
}

unsigned int MixedSourcesGenCryptoPP::GenerateBit() {
  if (m_bitsLeft == 0) {
    m_bufferedByte = GenerateByte();
    m_bitsLeft = 8;
  }
  --m_bitsLeft;
  return (m_bufferedByte >> m_bitsLeft) & 1;
}

CryptoPP::word32 MixedSourcesGenCryptoPP::GenerateWord32(CryptoPP::word32 min, CryptoPP::word32 max) {
  return DrawWord32(min, max, [this] { return GenerateByte(); });
}

void MixedSourcesGenCryptoPP::GenerateBlock(CryptoPP::byte* output, size_t size) {
  for (size_t i = 0; i < size; ++i) output[i] = GenerateByte();
}

void MixedSourcesGenCryptoPP::DiscardBytes(size_t n) {
  while (n-- > 0) GenerateByte();
}
