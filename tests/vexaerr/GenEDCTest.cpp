/*
 * Compares the fast EDC routine with the bitwise reference, then checks GenEDC, which accepts
 * records of 16 or 32 bytes and stores the EDC in a field of four bytes. GenEDC answers 1 after
 * storing and 0 when it refuses its arguments.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "vexaerr/GenEDC.h"
#include "vexaerr/ReferenceEdc.h"

namespace {

uint32_t ReadLittleEndian(const uint8_t* bytes) {
  // The last byte is made unsigned before the shift, since 0x80 or more moved up by 24 would reach
  // the sign bit of an int.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

TEST(GenEDC, CheckValueIsTheCdRomOne) {
  const char* digits = "123456789";
  const auto* bytes = reinterpret_cast<const uint8_t*>(digits);
  EXPECT_EQ(CdRomEdc(bytes, 9), 0x6EC2EDC4u);
  EXPECT_EQ(ReferenceEdc(bytes, 9), 0x6EC2EDC4u);
}

TEST(GenEDC, EmptyInputGivesZero) { EXPECT_EQ(CdRomEdc(nullptr, 0), 0u); }

// Each record as the multisession information builds it: content, a placeholder in the EDC
// field, the length big-endian; the EDC replaces the placeholder in place.
TEST(GenEDC, RecordsOfBothLengthsGetTheirEdcLeastSignificantByteFirst) {
  struct Case {
    uint32_t length;
    size_t edcOffset;
  };
  for (const Case c : {Case{32, 24}, Case{16, 8}}) {
    SCOPED_TRACE(c.length);
    std::vector<uint8_t> record(c.length);
    for (size_t i = 0; i < c.edcOffset; ++i) record[i] = static_cast<uint8_t>(0x31 + 7 * i);
    const uint8_t placeholder[4] = {0x5A, 0xA5, 0xC3, 0x3C};
    std::memcpy(&record[c.edcOffset], placeholder, 4);
    record[c.length - 1] = static_cast<uint8_t>(c.length);
    // Must be computed before the call: the EDC covers the whole record with the placeholder still
    // in it, and GenEDC then overwrites those four bytes.
    const uint32_t expected = ReferenceEdc(record.data(), record.size());

    ASSERT_EQ(GenEDC(record.data(), c.length, &record[c.edcOffset]), 1);
    EXPECT_EQ(ReadLittleEndian(&record[c.edcOffset]), expected);
    EXPECT_EQ(record[c.edcOffset], static_cast<uint8_t>(expected));
  }
}

TEST(GenEDC, OtherLengthsAndNullPointersAreRefusedWithoutWriting) {
  std::array<uint8_t, 2048> data{};
  // Includes the direct neighbours of 16 and 32 as well as other multiples of 8.
  for (const uint32_t length : {0u, 1u, 15u, 17u, 24u, 31u, 33u, 48u, 52u, 2048u}) {
    SCOPED_TRACE(length);
    std::array<uint8_t, 4> out = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(GenEDC(data.data(), length, out.data()), 0);
    EXPECT_EQ(out, (std::array<uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
  }
  std::array<uint8_t, 4> out{};
  EXPECT_EQ(GenEDC(nullptr, 32, out.data()), 0);
  EXPECT_EQ(GenEDC(data.data(), 16, nullptr), 0);
}
