/*
 * Tests byte-wise AES-128 from single steps up to whole blocks, then the CBC and counter-mode
 * wrappers, the big-endian and XOR helpers, and a digest that chains block decryptions. Inputs
 * mostly start as hex strings that FromHex turns into bytes, and block results are compared as hex
 * again, so a mismatch prints the whole value. Expected values come from published vectors, from
 * the table-driven cipher, or from the same rule written out in the test. The tests share only
 * constants, so they can run in any order. The functions differ in how they report success: the
 * key and mode wrappers answer 1, the Table functions answer 0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kelvane/services/AesTables.h"
#include "kelvane/services/ByteAes.h"
#include "kelvane/services/CDaviesMeyerDigest.h"
#include "kelvane/services/CryptoTestSupport.h"

using namespace ByteAes;

namespace {

// Each string is 32 hex digits, that is one 16-byte key or block in memory order.
struct KnownBlock {
  const char* key;
  const char* plain;
  const char* cipher;
};

// FIPS-197 Appendix B and Appendix C.1.
const KnownBlock kKnownBlocks[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
};

TEST(ByteAesCipher, ByteAndTablePathsGiveTheFipsBlocks) {
  for (const auto& known : kKnownBlocks) {
    const Bytes key = FromHex(known.key), plain = FromHex(known.plain);
    uint32_t schedule[44];
    // The 44 words are eleven round keys of four words: the key itself and one for each of the ten
    // rounds.
    ExpandKey128(key.data(), schedule);
    uint8_t out[16];
    ByteEncryptBlock128(plain.data(), out, schedule);
    EXPECT_EQ(ToHex(out, 16), known.cipher);
    // Input and output are the same array here, so decryption has to cope with overwriting its own
    // input. It takes the schedule of ExpandKey128 as it stands, not the one from
    // ExpandDecryptKey128.
    ByteDecryptBlock128(out, out, schedule);
    EXPECT_EQ(ToHex(out, 16), known.plain);
    // This call expands the key itself and must agree with the byte path above.
    ASSERT_EQ(EncryptBlockWithKey(key.data(), plain.data(), out), 1);
    EXPECT_EQ(ToHex(out, 16), known.cipher);
    ASSERT_EQ(DecryptBlockWithKey(key.data(), out, out), 1);
    EXPECT_EQ(ToHex(out, 16), known.plain);
    EXPECT_EQ(EncryptBlockWithKey(key.data(), nullptr, out), 0);
  }
  // The last round key of Appendix A.1, in memory order.
  uint32_t schedule[44];
  ExpandKey128(FromHex(kKnownBlocks[0].key).data(), schedule);
  // Round key 10 starts at word 4 * 10 = 40. Reading the words as bytes pins how the schedule lies
  // in memory, whatever integer values the host sees in it.
  EXPECT_EQ(ToHex(reinterpret_cast<const uint8_t*>(schedule + 40), 16), "d014f9a8c9ee2589e13f0cc8b6630ca6");
}

// Both schedules belong to the equivalent inverse cipher but differ in round order and in byte
// order within a word, so the loop undoes both differences before comparing.
TEST(ByteAesCipher, DecryptScheduleIsTheEquivalentInverseOfTheTableCipher) {
  const Bytes key = FromHex(kKnownBlocks[0].key);
  uint32_t schedule[44];
  ExpandDecryptKey128(key.data(), schedule);
  AesDecryptContext table;
  ASSERT_EQ(TableDecryptKey128(key.data(), &table), 0);
  // The table context holds round k of the inverse cipher first, as big-endian column words.
  for (int round = 0; round <= 10; ++round) {
    for (int c = 0; c < 4; ++c) {
      // Round 0 is compared with table words 40 to 43 and round 10 with words 0 to 3.
      const uint32_t word = table.roundKeys[4 * (10 - round) + c];
      // Taking the top byte first turns a word such as 0x01020304 into the bytes 01 02 03 04,
      // which is the order the byte schedule has in memory.
      const uint8_t bytes[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                                static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
      EXPECT_EQ(ToHex(bytes, 4), ToHex(reinterpret_cast<const uint8_t*>(schedule + 4 * round + c), 4))
          << "round " << round << " column " << c;
    }
  }
}

TEST(ByteAesCipher, StepsMatchTheirFipsDefinitions) {
  uint8_t block[16];
  for (int i = 0; i < 16; ++i) block[i] = static_cast<uint8_t>(i);
  uint8_t state[16];
  // The state is kept row by row while a block runs column by column, so block byte 4 * c + r
  // lands at state index 4 * r + c. Block byte 4, the top of column 1, becomes state[1].
  BlockToState(state, block);
  EXPECT_EQ(ToHex(state, 16), "0004080c0105090d02060a0e03070b0f");
  // Row r turns left by r places: row 1 goes from 01 05 09 0d to 05 09 0d 01, and row 0 stays.
  ShiftRows(state);
  EXPECT_EQ(ToHex(state, 16), "0004080c05090d010a0e02060f03070b");
  InvShiftRows(state);
  uint8_t back[16];
  StateToBlock(state, back);
  EXPECT_EQ(ToHex(back, 16), ToHex(block, 16));

  // A column of the well-known MixColumns example: db 13 53 45 becomes 8e 4d a1 bc.
  uint8_t column[16] = {0xdb, 0, 0, 0, 0x13, 0, 0, 0, 0x53, 0, 0, 0, 0x45, 0, 0, 0};
  // With rows stored one after another, column 0 sits at indexes 0, 4, 8 and 12. The first result
  // is 2*db ^ 3*13 ^ 53 ^ 45 = ad ^ 35 ^ 53 ^ 45 = 8e in the AES field.
  MixColumns(column);
  EXPECT_EQ(column[0], 0x8e);
  EXPECT_EQ(column[4], 0x4d);
  EXPECT_EQ(column[8], 0xa1);
  EXPECT_EQ(column[12], 0xbc);
  InvMixColumns(column);
  EXPECT_EQ(column[0], 0xdb);
  EXPECT_EQ(column[12], 0x45);

  // InvShiftRows has put the state back, so state[0] is 0 again, and the S-box maps 0 to 0x63.
  SubBytes(state);
  EXPECT_EQ(state[0], 0x63);
  InvSubBytes(state);
  EXPECT_EQ(state[0], 0x00);
  // The first byte of a word is its lowest one here, so turning the bytes 01 02 03 04 into 02 03
  // 04 01 is a rotation of the number to the right by 8 bits.
  EXPECT_EQ(RotWord(0x04030201u), 0x01040302u);
  EXPECT_EQ(RoundConstant(1), 0x01u);
  EXPECT_EQ(RoundConstant(10), 0x36u);
  // AES-128 needs ten round constants. They double in the field, 0x80 going to 0x1b and then 0x36
  // for round 10, and an index past the last one gives 0.
  EXPECT_EQ(RoundConstant(11), 0u);
}

// Compares the single-factor functions with the general field multiplication for all 256 inputs,
// and the filled tables too where the factor has one.
TEST(ByteAesCipher, ProductsByRepeatedDoublingAreTheFieldProducts) {
  struct Product {
    uint8_t factor;
    uint8_t (*function)(uint8_t);
  };
  const Product products[] = {{2, Xtime},   {3, MulBy3},   {4, MulBy4},   {8, MulBy8},
                              {9, MulBy9},  {11, MulBy11}, {13, MulBy13}, {14, MulBy14}};
  for (const Product& p : products) {
    uint8_t table[256];
    // The array is not initialised, so its contents may be read only when the call answers true.
    const bool tabled = FillProductTable(p.factor, table);
    for (int x = 0; x < 256; ++x) {
      const uint8_t expected = AesTables::Multiply(static_cast<uint8_t>(x), p.factor);
      ASSERT_EQ(p.function(static_cast<uint8_t>(x)), expected) << int(p.factor) << " x " << x;
      if (tabled) {
        ASSERT_EQ(table[x], expected);
      }
    }
  }
  uint8_t table[256];
  EXPECT_FALSE(FillProductTable(5, table));
  // 128 * 1 is 0x80, and 128 * 2 is 0x100, which reduction by 0x11b brings to 0x1b.
  ASSERT_TRUE(FillProductTable(128, table));
  EXPECT_EQ(table[1], 0x80);
  EXPECT_EQ(table[2], 0x1b);
}

// Collects what a print function writes to a stream. The parameter is a plain function pointer, so
// only lambdas without captures fit, which is why the arrays they print are static.
std::string Printed(void (*print)(FILE*)) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  print(out);
  // open_memstream guarantees buffer and size only after a flush or close, so the stream must be
  // closed before the text is copied. The buffer then belongs to the caller and has to be freed.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(ByteAesTools, PrintTablesAndStatesAsDeclarations) {
  // Seventeen entries are one more than a line of sixteen, so the line break and the short last
  // line both show.
  static const uint8_t kTable[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xff};
  EXPECT_EQ(Printed([](FILE* f) { PrintByteTable(f, "T", kTable, 17); }),
            "const BYTE T[17]={\n0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, "
            "0x0d, 0x0e, 0x0f, 0x10, \n0xff, };\n");
  static const uint8_t kState[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(Printed([](FILE* f) { PrintStateByRows(f, kState); }),
            "00 01 02 03 \n04 05 06 07 \n08 09 0a 0b \n0c 0d 0e 0f \n");
  // Reading by columns prints bytes 0, 4, 8 and 12 on the first line, the transpose of the output
  // by rows.
  EXPECT_EQ(Printed([](FILE* f) { PrintStateByColumns(f, kState); }),
            "00 04 08 0c \n01 05 09 0d \n02 06 0a 0e \n03 07 0b 0f \n");
  const std::string high = Printed(PrintHighProductTables);
  for (const char* name : {"XTIME10Tab[256]", "XTIME20Tab[256]", "XTIME40Tab[256]", "XTIME80Tab[256]"})
    EXPECT_NE(high.find(std::string("const BYTE ") + name + "={\n0x00, "), std::string::npos) << name;
}

TEST(ByteAesTable, FailuresAnswerOne) {
  const Bytes key(32, 7);
  AesEncryptContext context{};
  // Key lengths are in bits, and 20 is no AES key size. For the same arguments the FastAes
  // function answers -1 where the Table function answers 1.
  EXPECT_EQ(TableEncryptKey(key.data(), 20, &context), 1);
  EXPECT_EQ(FastAes::AesEncryptKey(key.data(), 20, &context), -1);
  uint8_t out[16] = {0x5A};
  // The zeroed context has no usable key yet, so the call must fail and leave the marker 0x5A in
  // out[0].
  EXPECT_EQ(TableEncryptBlock(key.data(), out, &context), 1);
  EXPECT_EQ(out[0], 0x5A);
  EXPECT_EQ(TableEncryptKey(key.data(), 256, &context), 0);
  uint8_t chain[16] = {};
  // CBC takes whole blocks only, so 15 bytes fail although the key is now set. The single block
  // after it succeeds with the same context.
  EXPECT_EQ(TableCbcEncrypt(key.data(), out, 15, chain, &context), 1);
  EXPECT_EQ(TableEncryptBlock(key.data(), out, &context), 0);
}

const char kCbcKey[] = "2b7e151628aed2a6abf7158809cf4f3c";
const char kCbcIv[] = "000102030405060708090a0b0c0d0e0f";
const char kCbcPlain[] =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char kCbcCipher[] =
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

TEST(ByteAesWrappers, CbcDecryptionGivesTheVectorOutOfPlaceAndInPlace) {
  const Bytes key = FromHex(kCbcKey), iv = FromHex(kCbcIv), cipher = FromHex(kCbcCipher);
  Bytes out(cipher.size());
  ASSERT_EQ(CbcDecryptWithKey(iv.data(), key.data(), cipher.data(), cipher.size(), out.data()), 1);
  EXPECT_EQ(ToHex(out), kCbcPlain);

  uint8_t next[16];
  // Cleared so that the next comparison cannot pass on the first call's output.
  std::fill(out.begin(), out.end(), 0);
  ASSERT_EQ(CbcDecryptBlocksWithKey(iv.data(), key.data(), cipher.data(), cipher.size(), out.data(), next), 1);
  EXPECT_EQ(ToHex(out), kCbcPlain);
  // next receives the last ciphertext block, the chaining value for a continued message. The
  // vector has four blocks, and the fourth starts at byte 48, hex digit 96.
  EXPECT_EQ(ToHex(next, 16), std::string(kCbcCipher).substr(96));
  Bytes inPlace = cipher;
  // In place, a ciphertext block is overwritten by its plaintext although the following block
  // still needs it for chaining. Both the plaintext and next would come out wrong if it were not
  // kept first.
  ASSERT_EQ(CbcDecryptBlocksWithKey(iv.data(), key.data(), inPlace.data(), inPlace.size(), inPlace.data(), next), 1);
  EXPECT_EQ(ToHex(inPlace), kCbcPlain);
  EXPECT_EQ(ToHex(next, 16), std::string(kCbcCipher).substr(96));
  EXPECT_EQ(ToHex(iv), kCbcIv);

  // No whole block: nothing is done and the key set-up's result is the answer.
  Bytes untouched(32, 0x5A);
  EXPECT_EQ(CbcDecryptBlocksWithKey(iv.data(), key.data(), cipher.data(), 0, untouched.data(), nullptr), 1);
  // 20 bytes hold one whole block and 4 more, yet not even that block is written, and the answer
  // is still 1. A caller cannot learn from the answer alone that data was decrypted.
  EXPECT_EQ(CbcDecryptBlocksWithKey(iv.data(), key.data(), cipher.data(), 20, untouched.data(), nullptr), 1);
  EXPECT_EQ(untouched, Bytes(32, 0x5A));
  EXPECT_EQ(CbcDecryptBlocksWithKey(iv.data(), nullptr, cipher.data(), 16, untouched.data(), nullptr), 0);
}

TEST(ByteAesWrappers, Ctr128GivesTheCounterModeVector) {
  const Bytes key = FromHex(kCbcKey), plain = FromHex(kCbcPlain);
  Bytes counter = FromHex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
  Bytes out(plain.size());
  ASSERT_EQ(Ctr128CryptWithKey(key.data(), counter.data(), plain.data(), plain.size(), out.data()), 1);
  EXPECT_EQ(ToHex(out),
            "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
            "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee");
  // The caller's counter is advanced once for each of the four blocks, from ...feff to ...ff03, so
  // a following call can carry on from it.
  EXPECT_EQ(ToHex(counter), "f0f1f2f3f4f5f6f7f8f9fafbfcfdff03");
}

TEST(ByteAesWrappers, CounterWidthBoundsTheCarry) {
  const Bytes key = FromHex(kCbcKey);
  const Bytes zeros(32, 0);
  Bytes out(32);
  struct Case {
    // How many bytes at the end of the counter block take part in counting. A carry out of them is
    // dropped.
    unsigned width;
    size_t length;
    const char* before;
    const char* after;
  };
  // Width 8 wraps the last eight bytes to zero and leaves the 08 before them alone, while width 16
  // lets the carry run on. With width 1, ff plus two blocks is 0x101, of which only 01 remains.
  const Case cases[] = {
      {8, 16, "0102030405060708ffffffffffffffff", "01020304050607080000000000000000"},
      {4, 16, "0102030405060708090a0b0cffffffff", "0102030405060708090a0b0c00000000"},
      {16, 16, "00000000000000000000ffffffffffff", "00000000000000000001000000000000"},
      // 20 bytes take two counter values: the partial block advances it too.
      {16, 20, "000000000000000000000000000000fe", "00000000000000000000000000000100"},
      {1, 20, "000000000000000000000000000000ff", "00000000000000000000000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Bytes counter = FromHex(c.before);
    // Copied first because the call advances counter in place, and the keystream check needs the
    // starting value.
    const Bytes first = counter;
    ASSERT_EQ(CtrCryptWithKey(key.data(), counter.data(), c.width, zeros.data(), c.length, out.data()), 1);
    EXPECT_EQ(ToHex(counter), c.after);
    uint8_t keystream[16];
    EncryptBlockWithKey(key.data(), first.data(), keystream);
    // The input is all zeros, so the output is the keystream itself, and its first block must be
    // the encrypted starting counter.
    EXPECT_EQ(ToHex(out.data(), 16), ToHex(keystream, 16));
  }
  Bytes counter(16, 0);
  // The width has to lie between 1 and 16, the size of the counter block.
  EXPECT_EQ(CtrCryptWithKey(key.data(), counter.data(), 0, zeros.data(), 16, out.data()), 0);
  EXPECT_EQ(CtrCryptWithKey(key.data(), counter.data(), 17, zeros.data(), 16, out.data()), 0);
  EXPECT_EQ(CtrCryptWithKey(key.data(), nullptr, 16, zeros.data(), 16, out.data()), 0);

  Bytes wide = FromHex("0102030405060708ffffffffffffffff");
  ASSERT_EQ(Ctr64CryptWithKey(key.data(), wide.data(), zeros.data(), 16, out.data()), 1);
  EXPECT_EQ(ToHex(wide), "01020304050607080000000000000000");
  // The same start as for the 64-bit counter: the carry now stops after four bytes, so bytes 8 to
  // 11 stay ff.
  Bytes narrow = FromHex("0102030405060708ffffffffffffffff");
  ASSERT_EQ(Ctr32CryptWithKey(key.data(), narrow.data(), zeros.data(), 16, out.data()), 1);
  EXPECT_EQ(ToHex(narrow), "0102030405060708ffffffff00000000");
}

TEST(ByteAesWrappers, CounterFromANumberAndFromANonce) {
  const Bytes key = FromHex(kCbcKey);
  const Bytes zeros(32, 0);
  Bytes fromCounter(32), expected(32);
  // A 32-bit start counter in a 128-bit counter: the carry goes on into byte 11.
  ASSERT_EQ(CtrCryptFromCounter(key.data(), 0xFFFFFFFF, zeros.data(), 32, fromCounter.data()), 1);
  Bytes counter = FromHex("000000000000000000000000ffffffff");
  Ctr128CryptWithKey(key.data(), counter.data(), zeros.data(), 32, expected.data());
  EXPECT_EQ(fromCounter, expected);
  // The two blocks used ffffffff and then 1 00000000, which leaves 1 00000001 as the next value.
  EXPECT_EQ(ToHex(counter), "00000000000000000000000100000001");

  Bytes fromNonce(32);
  // The nonce fills the first eight bytes and the counter the last eight, both big-endian. The
  // counter wraps to 0 for the second block, and the nonce must not take the carry.
  ASSERT_EQ(CtrCryptNonce64(key.data(), 0x0102030405060708, 0xFFFFFFFFFFFFFFFF, zeros.data(), 32, fromNonce.data()), 1);
  counter = FromHex("0102030405060708ffffffffffffffff");
  Ctr64CryptWithKey(key.data(), counter.data(), zeros.data(), 32, expected.data());
  EXPECT_EQ(fromNonce, expected);

  Bytes untouched(32, 0x5A);
  // Unlike CtrCryptWithKey, this function refuses a partial block and writes nothing.
  EXPECT_EQ(CtrCryptNonce64(key.data(), 1, 2, zeros.data(), 20, untouched.data()), 0);
  EXPECT_EQ(untouched, Bytes(32, 0x5A));
}

TEST(ByteAesHelpers, BigEndianNumbersTakeTheirWidthAndNoMore) {
  const uint8_t two[] = {0x01, 0x02};
  EXPECT_EQ(LoadBE16(two), 258);
  EXPECT_EQ(LoadBE16(nullptr), 0);
  uint8_t out[8];
  // Bytes that keep the filler 0xEE show that a store did not run past its width.
  std::memset(out, 0xEE, sizeof out);
  StoreBE24(out, 258);
  EXPECT_EQ(ToHex(out, 4), "000102ee");
  const uint8_t eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(LoadBE48(eight), 0x010203040506u);
  EXPECT_EQ(LoadBE64(eight), 0x0102030405060708u);
  EXPECT_EQ(LoadBE24(eight), 0x010203u);
  EXPECT_EQ(LoadBE32(eight), 0x01020304u);
  std::memset(out, 0xEE, sizeof out);
  // Only the low 48 bits are stored: AABB is dropped and the last two bytes keep their filler.
  StoreBE48(out, 0xAABB010203040506u);
  EXPECT_EQ(ToHex(out, 8), "010203040506eeee");
  StoreBE64(out, 0x0102030405060708u);
  EXPECT_EQ(ToHex(out, 8), "0102030405060708");
  // Storing to null must do nothing, so the check is simply that the test goes on.
  StoreBE16(nullptr, 1);
  StoreBE32(out, 0xA1B2C3D4);
  EXPECT_EQ(ToHex(out, 4), "a1b2c3d4");
}

TEST(ByteAesHelpers, XorRefusesNullAndAcceptsNothing) {
  uint8_t a[16], b[16], c[16];
  std::memset(a, 0x0F, 16);
  std::memset(b, 0xF1, 16);
  EXPECT_EQ(XorInto(c, a, b, 16), 1);
  EXPECT_EQ(c[15], 0xFE);
  // The two-operand forms write the result over their first argument: 0x0F ^ 0xF1 = 0xFE.
  EXPECT_EQ(XorBlock(a, b), 1);
  EXPECT_EQ(a[0], 0xFE);
  EXPECT_EQ(XorBytes(a, b, 0), 1);
  EXPECT_EQ(XorInto(c, a, b, 0), 1);
  EXPECT_EQ(XorBlock(nullptr, b), 0);
  EXPECT_EQ(XorBytes(a, nullptr, 3), 0);
  EXPECT_EQ(XorInto(c, a, nullptr, 3), 0);
}

// The Davies-Meyer digest written out block by block: H = D_M(H) XOR H.
std::string ChainOf(const Bytes& iv, const std::vector<std::string>& blocks) {
  Bytes chain = iv;
  for (const std::string& hex : blocks) {
    const Bytes block = FromHex(hex);
    uint8_t decrypted[16];
    // The message block is the key and the chaining value is the data. The result goes to a
    // separate array because the XOR still needs the old chaining value.
    DecryptBlockWithKey(block.data(), chain.data(), decrypted);
    for (int i = 0; i < 16; ++i) chain[i] ^= decrypted[i];
  }
  return ToHex(chain);
}

// The padding is a byte 0x80, zeros, and the message length in bits as eight big-endian bytes.
// Seven message bytes just fit, 7 + 1 + 8 = 16, and 56 bits give the final 38. Eight bytes leave
// no room for the length, so it moves to a second block.
TEST(DaviesMeyer, PaddingTakesOneOrTwoBlocks) {
  const Bytes iv = FromHex("00112233445566778899aabbccddeeff");
  const Bytes message = FromHex("6162636465666768696a6b6c6d6e6f70");
  struct Case {
    size_t length;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      {0, {"80000000000000000000000000000000"}},
      {7, {"61626364656667800000000000000038"}},
      {8, {"61626364656667688000000000000000", "00000000000000000000000000000040"}},
      {15, {"6162636465666768696a6b6c6d6e6f80", "00000000000000000000000000000078"}},
      {16, {"6162636465666768696a6b6c6d6e6f70", "80000000000000000000000000000080"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    uint8_t digest[16];
    ASSERT_EQ(DaviesMeyerDigest(iv.data(), message.data(), c.length, digest), 1);
    EXPECT_EQ(ToHex(digest, 16), ChainOf(iv, c.blocks));
  }
  uint8_t digest[16];
  EXPECT_EQ(DaviesMeyerDigest(nullptr, message.data(), 1, digest), 0);
  EXPECT_EQ(DaviesMeyerDigest(iv.data(), message.data(), 1, nullptr), 0);
}

TEST(DaviesMeyer, PiecesGiveTheDigestOfTheWhole) {
  const Bytes iv = RandomBytes(16, 31);
  const Bytes message = RandomBytes(1000, 32);
  uint8_t whole[16], pieces[16];
  ASSERT_EQ(DaviesMeyerDigest(iv.data(), message.data(), message.size(), whole), 1);
  CDaviesMeyerDigest digest(iv.data());
  size_t offset = 0;
  // The first three pieces fill one block exactly, 1 + 5 + 10 = 16, the next is a whole block, and
  // 17 leaves one byte to be carried into the piece after it.
  for (size_t piece : {1, 5, 10, 16, 17, 300, 651}) {
    ASSERT_TRUE(digest.Update(message.data() + offset, piece));
    offset += piece;
  }
  ASSERT_EQ(offset, message.size());
  ASSERT_TRUE(digest.Final(pieces));
  EXPECT_EQ(ToHex(whole, 16), ToHex(pieces, 16));
}

}  // namespace
