#pragma once
#include <cstdint>

#include <cryptopp/cryptlib.h>

#include "kelvane/services/IRandomNumberProvider.h"

// Mixes the bytes of source A (the host's, which also takes progress) into those of source B
// (the services' pool) up to the mixing limit, and reports progress over the progress total.
// A refusal of A, for a byte or for progress, raises AbortKeyGenerationProcess; a source B that
// gives no byte raises RandomSourceFailed.
class MixedSourcesGenCryptoPP : public CryptoPP::RandomNumberGenerator {
 public:
  MixedSourcesGenCryptoPP(KVLDRMServices::IRandomNumberProvider* sourceA,
                          KVLDRMServices::IRandomNumberProvider* sourceB, uint32_t mixingLimit,
                          uint32_t progressTotal)
      : m_sourceA(sourceA), m_sourceB(sourceB), m_mixingLimit(mixingLimit), m_progressTotal(progressTotal) {}

  CryptoPP::byte GenerateByte() override;
  unsigned int GenerateBit() override;
  CryptoPP::word32 GenerateWord32(CryptoPP::word32 min, CryptoPP::word32 max) override;
  void GenerateBlock(CryptoPP::byte* output, size_t size) override;
  void DiscardBytes(size_t n) override;
  bool CanIncorporateEntropy() const override { return false; }

  uint32_t BytesGenerated() const { return m_bytesGenerated; }

 private:
  uint8_t NextByteOf(KVLDRMServices::IRandomNumberProvider* source);

  KVLDRMServices::IRandomNumberProvider* m_sourceA;
  KVLDRMServices::IRandomNumberProvider* m_sourceB;
  uint32_t m_bytesGenerated = 0;
  uint32_t m_mixingLimit;
  uint32_t m_progressTotal;
  uint32_t m_bitsLeft = 0;
  uint8_t m_bufferedByte = 0;
};
