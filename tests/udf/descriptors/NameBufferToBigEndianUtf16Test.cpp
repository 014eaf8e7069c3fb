/*
 * Feeds name buffers of the encodings 0 to 3 to the conversion and compares the big-endian 16-bit
 * units that come out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "udf/descriptors/NameBufferToBigEndianUtf16.h"
#include "udfgen/CConstFileSystemNameBuffer.h"

namespace {

TEST(NameBufferToBigEndianUtf16, GivesTheUnitsOfEveryEncodingThatHoldsText) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    uint32_t encoding;
    std::vector<unsigned char> units;
  };
  // U+1F600 is four bytes in UTF-8. Less 0x10000 it is 0xF600, whose upper ten bits give 0xD83D
  // and whose lower ten bits give 0xDE00. Encoding 3 gives no units even though the buffer was
  // given a byte.
  const Case cases[] = {
      {"16-bit as it stands", {0, 'a', 0xD8, 0x3D, 0xDE, 0x00}, 1, {0, 'a', 0xD8, 0x3D, 0xDE, 0x00}},
      {"16-bit without a trailing odd byte", {0, 'a', 0}, 1, {0, 'a'}},
      {"8-bit decoded, with a pair above U+FFFF",
       {'a', 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80},
       0,
       {0, 'a', 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}},
      {"8-bit held by the buffer", {'b'}, 2, {0, 'b'}},
      {"an empty copy", {'c'}, 3, {}},
  };
  for (const Case& c : cases) {
    const CConstFileSystemNameBuffer name(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()),
                                          c.encoding);
    EXPECT_EQ(udf::NameBufferToBigEndianUtf16(&name), c.units) << c.what;
  }
  EXPECT_TRUE(udf::NameBufferToBigEndianUtf16(nullptr).empty());
}

}  // namespace
