#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "vexaerr/ReferenceEdc.h"

// An independent check of a CD-ROM XA Mode 2 Form 1 sector body (sub-header, user data, EDC, P and
// Q parity), done the slow way from ECMA-130's definitions.
using ReferenceBody = std::array<uint8_t, 2336>;

namespace reference_sector {

// GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1, multiplied bit by bit.
inline uint8_t GfMultiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (b & 1) product ^= a;
    b >>= 1;
    a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
  }
  return product;
}

inline uint8_t AlphaPower(int exponent) {
  uint8_t power = 1;
  for (int i = 0; i < exponent; ++i) power = GfMultiply(power, 2);
  return power;
}

// A codeword checks when both rows of H, (1 ... 1) and (alpha^(n-1) ... alpha 1), give zero.
inline bool SyndromesAreZero(const std::vector<uint8_t>& codeword) {
  const int n = static_cast<int>(codeword.size());
  uint8_t plain = 0;
  uint8_t weighted = 0;
  for (int i = 0; i < n; ++i) {
    plain ^= codeword[i];
    weighted ^= GfMultiply(codeword[i], AlphaPower(n - 1 - i));
  }
  return plain == 0 && weighted == 0;
}

// ECMA-130's reading of a Form 1 sector from its header on: 1170 16-bit words, the header
// counted as zero, each word split into its two byte planes.
class SectorWords {
 public:
  explicit SectorWords(const ReferenceBody& body) {
    m_bytes.assign(4, 0);
    m_bytes.insert(m_bytes.end(), body.begin(), body.end());
  }
  uint8_t Byte(int word, int plane) const { return m_bytes.at(2 * word + plane); }

 private:
  std::vector<uint8_t> m_bytes;
};

struct CheckResult {
  bool edcMatches;
  int failingP;
  int failingQ;
  bool IsValid() const { return edcMatches && failingP == 0 && failingQ == 0; }
};

inline CheckResult CheckBody(const ReferenceBody& body) {
  CheckResult result{};
  const uint32_t stored =
      body[2056] | (body[2057] << 8) | (body[2058] << 16) | (static_cast<uint32_t>(body[2059]) << 24);
  result.edcMatches = ReferenceEdc(body.data(), 2056) == stored;

  const SectorWords words(body);
  for (int plane = 0; plane < 2; ++plane) {
    for (int np = 0; np < 43; ++np) {
      std::vector<uint8_t> codeword;
      for (int m = 0; m < 26; ++m) codeword.push_back(words.Byte(np + 43 * m, plane));
      if (!SyndromesAreZero(codeword)) ++result.failingP;
    }
    for (int nq = 0; nq < 26; ++nq) {
      std::vector<uint8_t> codeword;
      for (int m = 0; m < 43; ++m) codeword.push_back(words.Byte((44 * m + 43 * nq) % 1118, plane));
      codeword.push_back(words.Byte(1118 + nq, plane));
      codeword.push_back(words.Byte(1144 + nq, plane));
      if (!SyndromesAreZero(codeword)) ++result.failingQ;
    }
  }
  return result;
}

}  // namespace reference_sector

using reference_sector::CheckBody;
using reference_sector::CheckResult;
