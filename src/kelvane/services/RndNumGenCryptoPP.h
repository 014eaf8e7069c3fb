#pragma once
#include <cstdint>

#include <cryptopp/cryptlib.h>

#include "kelvane/services/IRandomNumberProvider.h"

// A provider seen as a Crypto++ generator. A provider that gives no byte raises
// RandomSourceFailed.
class RndNumGenCryptoPP : public CryptoPP::RandomNumberGenerator {
 public:
  explicit RndNumGenCryptoPP(KVLDRMServices::IRandomNumberProvider* provider) : m_provider(provider) {}

  CryptoPP::byte GenerateByte() override;
  unsigned int GenerateBit() override;
  CryptoPP::word32 GenerateWord32(CryptoPP::word32 min, CryptoPP::word32 max) override;
  void GenerateBlock(CryptoPP::byte* output, size_t size) override;
  void DiscardBytes(size_t n) override;
  bool CanIncorporateEntropy() const override { return false; }

  uint32_t BytesServed() const { return m_bytesServed; }

 private:
  KVLDRMServices::IRandomNumberProvider* m_provider;
  uint32_t m_bitsLeft = 0;
  uint8_t m_bufferedByte = 0;
  uint32_t m_bitsServed = 0;
  uint32_t m_bytesServed = 0;
};
