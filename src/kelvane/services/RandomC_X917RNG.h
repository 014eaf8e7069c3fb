#pragma once
#include <cstdint>
#include <memory>

#include <cryptopp/cryptlib.h>
#include <cryptopp/secblock.h>

// A generator in the manner of ANSI X9.17 over a block cipher. The date-time vector starts from
// the kernel's random source and, for each block, takes in a block counter before it is
// encrypted into the intermediate value: clock readings, the classic input, are guessable and
// add nothing to the key and the seed. The caller's seed V is read and updated in place.
class RandomC_X917RNG : public CryptoPP::RandomNumberGenerator {
 public:
  // Takes ownership of the cipher. Throws CryptoPP::OS_RNG_Err when the kernel gives no bytes.
  RandomC_X917RNG(CryptoPP::BlockTransformation* cipher, uint8_t* seed);
  ~RandomC_X917RNG() override;

  CryptoPP::byte GenerateByte() override;
  void GenerateBlock(CryptoPP::byte* output, size_t size) override;

 private:
  void EncryptInPlace(uint8_t* block) const;
  void AdvanceTimeBlock();

  std::unique_ptr<CryptoPP::BlockTransformation> m_cipher;
  uint32_t m_blockSize;
  CryptoPP::SecByteBlock m_timeBlock;
  CryptoPP::SecByteBlock m_output;
  uint8_t* m_seed;
  int32_t m_remaining = 0;
  uint64_t m_blockCounter = 0;
};

// Fills count bytes from a generator keyed with the first 16 bytes of keyAndSeed (AES-128) and
// seeded with the last 16, which it updates. 0 when a pointer is null or the kernel gives no
// bytes for the time vector.
int GenerateX917Bytes(uint8_t* keyAndSeed, uint8_t* destination, uint32_t count);
