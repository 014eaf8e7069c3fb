#pragma once
#include <cstdint>

#include <cryptopp/cryptlib.h>

#include "kelvane/services/IRandomNumberProvider.h"

// Bytes from a caller's buffer first, then from a fallback provider; a fallback that gives no
// byte raises RandomSourceFailed.
class FromMemRndNumGenCryptoPP : public CryptoPP::RandomNumberGenerator {
 public:
  FromMemRndNumGenCryptoPP(const uint8_t* buffer, uint32_t count,
                           KVLDRMServices::IRandomNumberProvider* fallback)
      : m_buffer(buffer), m_fallback(fallback), m_bytesLeft(buffer ? count : 0) {}

  CryptoPP::byte GenerateByte() override;
  unsigned int GenerateBit() override;
  CryptoPP::word32 GenerateWord32(CryptoPP::word32 min, CryptoPP::word32 max) override;
  void GenerateBlock(CryptoPP::byte* output, size_t size) override;
  void DiscardBytes(size_t n) override;
  bool CanIncorporateEntropy() const override { return false; }

 private:
  const uint8_t* m_buffer;
  KVLDRMServices::IRandomNumberProvider* m_fallback;
  uint32_t m_bytesLeft;
  uint32_t m_bitsLeft = 0;
  uint8_t m_bufferedByte = 0;
  uint32_t m_position = 0;
};
