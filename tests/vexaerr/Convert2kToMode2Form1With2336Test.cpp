/*
 * Checks the conversion of 2048 user bytes and an 8-byte sub-header into a 2336-byte sector body.
 * Convert runs the function, and CheckBody then judges the EDC and the P and Q codewords by its
 * own slower arithmetic. Three data patterns are combined with four sub-headers; after that,
 * single damaged bytes test the checker itself, and the last test lets input and output overlap.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "vexaerr/Convert2kToMode2Form1With2336.h"
#include "vexaerr/ReferenceEdc.h"
#include "vexaerr/ReferenceSectorCheck.h"

namespace {

using UserData = std::array<uint8_t, 2048>;
using SubHeader = std::array<uint8_t, 8>;
using Body = ReferenceBody;

UserData Zeros() { return UserData{}; }

UserData Counter() {
  UserData data;
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  return data;
}

UserData Random() {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 generator(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  UserData data;
  for (uint8_t& value : data) value = static_cast<uint8_t>(byte(generator));
  return data;
}

Body Convert(const UserData& data, const SubHeader& subHeader) {
  Body body;
  // A non-zero fill makes any byte that the conversion leaves unwritten show up, even with data of
  // zeros.
  body.fill(0xCC);
  Convert2kToMode2Form1With2336(data.data(), body.data(), subHeader.data());
  return body;
}

struct DataCase {
  const char* name;
  UserData (*make)();
};

const DataCase kDataCases[] = {{"zeros", Zeros}, {"counter", Counter}, {"random", Random}};

// In the first three the second half repeats the first; in the last the halves differ, so copying
// one half twice would be caught.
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
  // The EDC at 2056 to 2059 covers the bytes before it, P parity fills 2060 to 2231 and Q parity
  // 2232 to 2335. Damage at 2100 thus leaves the EDC matching, and damage at 2300 is seen by Q
  // alone. Q also covers the P bytes, so it fails for each row.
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
  // At 0 the sub-header lands on the first eight data bytes, 8 is where the data ends up anyway,
  // and from 100 it has to move towards the front.
  for (const size_t dataOffset : {size_t{0}, size_t{8}, size_t{100}}) {
    SCOPED_TRACE(dataOffset);
    std::vector<uint8_t> buffer(2336 + 100);
    std::copy(data.begin(), data.end(), buffer.begin() + dataOffset);
    Convert2kToMode2Form1With2336(buffer.data() + dataOffset, buffer.data(), kSubHeaders[3].data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
  }
}
