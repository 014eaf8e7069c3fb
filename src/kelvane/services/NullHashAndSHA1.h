#pragma once
#include <array>
#include <cstdint>
#include <string>

#include <cryptopp/cryptlib.h>
#include <cryptopp/sha.h>

// A hash whose first digest is the 20 bytes it was given, and SHA-1 from then on. The signer
// is handed the SHA-1 digest of the signed data as its message; with this hash, signing that
// digest equals signing the data with RSASSA-PSS over SHA-1, since every later hash of the
// encoding (of the padded value, and MGF1) is real SHA-1.
class NullHashAndSHA1 : public CryptoPP::HashTransformation {
 public:
  static constexpr unsigned int DIGESTSIZE = 20;
  static std::string StaticAlgorithmName() { return "NullHashAndSHA1"; }

  NullHashAndSHA1() = default;
  ~NullHashAndSHA1() override;

  std::string AlgorithmName() const override { return StaticAlgorithmName(); }
  unsigned int DigestSize() const override { return DIGESTSIZE; }
  void Update(const CryptoPP::byte* input, size_t length) override;
  void TruncatedFinal(CryptoPP::byte* digest, size_t digestSize) override;

 private:
  std::array<uint8_t, 20> m_buffer{};
  uint32_t m_passThrough = 1;
  CryptoPP::SHA1 m_sha1;
};
