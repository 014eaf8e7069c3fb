#include "kelvane/services/RandomC_X917RNG.h"

#include <cryptopp/aes.h>
#include <cryptopp/osrng.h>

#include "kelvane/services/KernelRandom.h"

RandomC_X917RNG::RandomC_X917RNG(CryptoPP::BlockTransformation* cipher, uint8_t* seed)
    : m_cipher(cipher),
      m_blockSize(cipher->BlockSize()),
      m_timeBlock(m_blockSize),
      m_output(m_blockSize),
      m_seed(seed) {
  if (!KVLDRMServices::FillFromKernel(m_timeBlock.data(), m_timeBlock.size()))
    throw CryptoPP::OS_RNG_Err("getrandom");
  EncryptInPlace(m_timeBlock.data());
}

// SecByteBlock wipes both blocks when it frees them.
RandomC_X917RNG::~RandomC_X917RNG() = default;

void RandomC_X917RNG::EncryptInPlace(uint8_t* block) const { m_cipher->ProcessBlock(block); }

void RandomC_X917RNG::AdvanceTimeBlock() {
  ++m_blockCounter;
  for (uint32_t i = 0; i < m_blockSize && i < sizeof m_blockCounter; ++i)
    m_timeBlock[i] ^= static_cast<uint8_t>(m_blockCounter >> (8 * i));
  EncryptInPlace(m_timeBlock.data());
}

CryptoPP::byte RandomC_X917RNG::GenerateByte() {
  if (m_remaining == 0) {
    // X9.17: I = E(DT); R = E(V ^ I); V = E(R ^ I).
    AdvanceTimeBlock();
    const uint8_t* intermediate = m_timeBlock.data();
    for (uint32_t i = 0; i < m_blockSize; ++i) m_seed[i] ^= intermediate[i];
    m_cipher->ProcessAndXorBlock(m_seed, nullptr, m_output.data());
    for (uint32_t i = 0; i < m_blockSize; ++i) m_seed[i] = m_output[i] ^ intermediate[i];
    EncryptInPlace(m_seed);
    m_remaining = static_cast<int32_t>(m_blockSize);
  }
  --m_remaining;
  return m_output[static_cast<size_t>(m_remaining)];
}

void RandomC_X917RNG::GenerateBlock(CryptoPP::byte* output, size_t size) {
  for (size_t i = 0; i < size; ++i) output[i] = GenerateByte();
}

int GenerateX917Bytes(uint8_t* keyAndSeed, uint8_t* destination, uint32_t count) {
  if (!keyAndSeed || !destination) return 0;
  try {
    RandomC_X917RNG generator(new CryptoPP::AES::Encryption(keyAndSeed, 16), keyAndSeed + 16);
    generator.GenerateBlock(destination, count);
  } catch (const CryptoPP::Exception&) {
    return 0;
  }
  return 1;
}
