#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "vexaerr/Convert2kToMode2Form1With2336.h"
#include "vexaerr/ReferenceEdc.h"

namespace {

using UserData = std::array<uint8_t, 2048>;
using SubHeader = std::array<uint8_t, 8>;
using Body = std::array<uint8_t, 2336>;

// GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1, multiplied bit by bit.
uint8_t GfMultiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (b & 1) product ^= a;
    b >>= 1;
    a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
  }
  return product;
}

uint8_t AlphaPower(int exponent) {
  uint8_t power = 1;
  for (int i = 0; i < exponent; ++i) power = GfMultiply(power, 2);
  return power;
}

// A codeword checks when both rows of H, (1 ... 1) and (alpha^(n-1) ... alpha 1), give zero.
bool SyndromesAreZero(const std::vector<uint8_t>& codeword) {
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
  explicit SectorWords(const Body& body) {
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

CheckResult CheckBody(const Body& body) {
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

UserData Zeros() { return UserData{}; }

UserData Counter() {
  UserData data;
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  return data;
}

UserData Random() {
  std::mt19937 generator(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  UserData data;
  for (uint8_t& value : data) value = static_cast<uint8_t>(byte(generator));
  return data;
}

Body Convert(const UserData& data, const SubHeader& subHeader) {
  Body body;
  body.fill(0xCC);
  Convert2kToMode2Form1With2336(data.data(), body.data(), subHeader.data());
  return body;
}

struct DataCase {
  const char* name;
  UserData (*make)();
};

const DataCase kDataCases[] = {{"zeros", Zeros}, {"counter", Counter}, {"random", Random}};

const SubHeader kSubHeaders[] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0x08, 0, 0, 0, 0x08, 0},
    {0x01, 0x02, 0x89, 0x00, 0x01, 0x02, 0x89, 0x00},
    {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88},
};

}  // namespace

TEST(Convert2kToMode2Form1With2336, BodiesCarryTheirBytesAndPassAnIndependentCheck) {
  for (const DataCase& dataCase : kDataCases) {
    const UserData data = dataCase.make();
    for (const SubHeader& subHeader : kSubHeaders) {
      SCOPED_TRACE(std::string(dataCase.name) + " sub-header submode " + std::to_string(subHeader[2]));
      const Body body = Convert(data, subHeader);
      EXPECT_TRUE(std::equal(subHeader.begin(), subHeader.end(), body.begin()));
      EXPECT_TRUE(std::equal(data.begin(), data.end(), body.begin() + 8));
      const CheckResult check = CheckBody(body);
      EXPECT_TRUE(check.edcMatches);
      EXPECT_EQ(check.failingP, 0);
      EXPECT_EQ(check.failingQ, 0);
    }
  }
}

// Shows the checker is not blind: one changed byte in any region is caught by the codes that
// cover it.
TEST(Convert2kToMode2Form1With2336, OneFlippedByteFailsTheCheck) {
  struct Flip {
    const char* region;
    size_t offset;
    bool breaksEdc;
    bool breaksP;
  };
  const Flip flips[] = {
      {"sub-header", 2, true, true},
      {"first user byte", 8, true, true},
      {"last user byte", 2055, true, true},
      {"EDC", 2058, true, true},
      {"P parity", 2100, false, true},
      {"Q parity", 2300, false, false},
  };
  const Body good = Convert(Random(), kSubHeaders[2]);
  ASSERT_TRUE(CheckBody(good).IsValid());
  for (const Flip& flip : flips) {
    SCOPED_TRACE(flip.region);
    Body bad = good;
    bad[flip.offset] ^= 0x40;
    const CheckResult check = CheckBody(bad);
    EXPECT_EQ(check.edcMatches, !flip.breaksEdc);
    EXPECT_EQ(check.failingP > 0, flip.breaksP);
    EXPECT_GT(check.failingQ, 0);
  }
}

TEST(Convert2kToMode2Form1With2336, UserDataInsideTheOutputGivesTheSameBody) {
  const UserData data = Counter();
  const Body expected = Convert(data, kSubHeaders[3]);
  for (const size_t dataOffset : {size_t{0}, size_t{8}, size_t{100}}) {
    SCOPED_TRACE(dataOffset);
    std::vector<uint8_t> buffer(2336 + 100);
    std::copy(data.begin(), data.end(), buffer.begin() + dataOffset);
    Convert2kToMode2Form1With2336(buffer.data() + dataOffset, buffer.data(), kSubHeaders[3].data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
  }
}
