/*
 * Builds the format's records byte by byte in memory and checks what the reader's parsers and its
 * hash make of them. The record tests plant distinct values at known offsets, so that a shifted or
 * swapped field shows, and then spoil a length, tag or count to see the record refused. The
 * revocation test assembles a bit stream from node flags and entries instead. The hash test takes
 * its expected value from the openssl program run through the shell, so it needs openssl, od and
 * tr at hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/ImageReaders.h"
#include "support/KelvaneDiscReader.h"

namespace {

using namespace kelvane_reader;

// Writes the value most significant byte first, so 56 in four bytes becomes 00 00 00 38. The
// vector must already reach offset + width, since nothing here grows it.
void Put(std::vector<uint8_t>& bytes, size_t offset, uint64_t value, size_t width) {
  for (size_t index = 0; index < width; ++index) bytes[offset + index] = static_cast<uint8_t>(value >> (8 * (width - 1 - index)));
}

void PutTag(std::vector<uint8_t>& bytes, size_t offset, const char* tag) { std::memcpy(bytes.data() + offset, tag, 4); }

// The 56 bytes are a 4-byte length, a 4-byte tag and six 8-byte addresses. The addresses differ by
// one each and need more than 32 bits, so both a swapped pair and a truncated read would fail.
TEST(KelvaneDiscReader, AnchorFieldsAreBigEndianBlockAddresses) {
  std::vector<uint8_t> bytes(56);
  Put(bytes, 0, 56, 4);
  PutTag(bytes, 4, "KTAS");
  for (int index = 0; index < 6; ++index) Put(bytes, 8 + 8 * index, 0x0102030400ull + index, 8);
  std::optional<Anchor> anchor = ParseAnchor(bytes);
  ASSERT_TRUE(anchor);
  EXPECT_EQ(anchor->securityInformation, 0x0102030400u);
  EXPECT_EQ(anchor->fileTable, 0x0102030401u);
  EXPECT_EQ(anchor->revocationBlock, 0x0102030402u);
  EXPECT_EQ(anchor->securityInformationMirror, 0x0102030403u);
  EXPECT_EQ(anchor->fileTableMirror, 0x0102030404u);
  EXPECT_EQ(anchor->revocationBlockMirror, 0x0102030405u);

  std::vector<uint8_t> littleEndianLength = bytes;
  // Put writes this as 38 00 00 00, which is 56 only when read little-endian.
  Put(littleEndianLength, 0, 0x38000000, 4);
  std::vector<uint8_t> otherTag = bytes;
  PutTag(otherTag, 4, "KTAZ");
  // The third broken record is sound but for its last byte, which is cut off.
  for (const std::vector<uint8_t>& broken : {littleEndianLength, otherTag, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)}) {
    EXPECT_FALSE(ParseAnchor(broken));
  }
}

TEST(KelvaneDiscReader, SecurityInformationSizeFollowsItsRecordCount) {
  for (uint16_t extra : {0, 2}) {
    // The fixed part takes 288 bytes and the first record 28, hence 316 with no extra records;
    // with extra = 2 the size is 372 and three records are expected.
    const size_t size = 316 + 28 * extra;
    std::vector<uint8_t> bytes(size);
    Put(bytes, 0, size, 4);
    PutTag(bytes, 4, "KDSI");
    Put(bytes, 8, 0x0100, 2);
    // The key id fills bytes 10 to 25 and the signature bytes 32 to 287, so marking both ends of
    // each pins its offset and its length.
    bytes[10] = 0xAA;
    bytes[25] = 0xBB;
    Put(bytes, 26, extra, 2);
    bytes[32] = 0x5A;
    bytes[287] = 0xA5;
    bytes[size - 1] = 0x77;
    std::optional<SecurityInformation> information = ParseSecurityInformation(bytes);
    ASSERT_TRUE(information) << extra;
    EXPECT_EQ(information->version, 0x0100);
    EXPECT_EQ(information->keyId[0], 0xAA);
    EXPECT_EQ(information->keyId[15], 0xBB);
    EXPECT_EQ(information->signature[0], 0x5A);
    EXPECT_EQ(information->signature[255], 0xA5);
    ASSERT_EQ(information->records.size(), extra + 1u);
    EXPECT_EQ(information->records.back()[27], 0x77);

    std::vector<uint8_t> wrongSize = bytes;
    // The length now has room for one record more than the count announces.
    Put(wrongSize, 0, size + 28, 4);
    EXPECT_FALSE(ParseSecurityInformation(wrongSize)) << extra;
  }
}

TEST(KelvaneDiscReader, FileTableHeaderAndEntries) {
  std::vector<uint8_t> bytes(56 + 2 * 34);
  Put(bytes, 0, 56, 4);
  PutTag(bytes, 4, "KFIT");
  Put(bytes, 8, 0x0100, 2);
  bytes[10] = 1;
  bytes[26] = 2;
  bytes[42] = 0x07;
  // An entry is 34 bytes: two 8-byte numbers, the flags at 16 and the digest from 18 on. The first
  // entry starts at 56, which puts its flags at 72 and its digest at 74.
  Put(bytes, 44, 34, 4);
  Put(bytes, 48, 2, 8);
  Put(bytes, 56, 300, 8);
  Put(bytes, 64, 3, 8);
  bytes[72] = 0x0C;
  bytes[74] = 0xD1;
  // The second entry starts at 56 + 34 = 90; its block number does not fit in 32 bits.
  Put(bytes, 90, 1ull << 40, 8);
  Put(bytes, 98, 1, 8);
  std::optional<FileTable> table = ParseFileTable(bytes);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->checkValue1[0], 1);
  EXPECT_EQ(table->checkValue2[0], 2);
  EXPECT_EQ(table->flags, 0x07);
  ASSERT_EQ(table->entries.size(), 2u);
  EXPECT_EQ(table->entries[0].block, 300u);
  EXPECT_EQ(table->entries[0].blockCount, 3u);
  EXPECT_EQ(table->entries[0].flags, 0x0C);
  EXPECT_EQ(table->entries[0].digest[0], 0xD1);
  EXPECT_EQ(table->entries[1].block, 1ull << 40);
  // A count beyond the bytes there are is no table.
  Put(bytes, 48, 3, 8);
  // Three entries would need 56 + 3 * 34 = 158 bytes, but there are 124.
  EXPECT_FALSE(ParseFileTable(bytes));
}

// Bits go into the stream least significant first: three flag bits, then an entry from bit 3 on.
std::vector<uint8_t> Stream(const std::vector<bool>& bits) {
  // Rounds up to whole bytes; the unused high bits of the last byte stay zero.
  std::vector<uint8_t> bytes((bits.size() + 7) / 8);
  for (size_t index = 0; index < bits.size(); ++index) {
    if (bits[index]) bytes[index / 8] |= static_cast<uint8_t>(1u << (index % 8));
  }
  return bytes;
}

// Appends 16 bytes counting up from the first, each least significant bit first to match Stream,
// so 0x10 gives an entry of 0x10 to 0x1F.
void AppendEntry(std::vector<bool>& bits, uint8_t first) {
  for (int byte = 0; byte < 16; ++byte) {
    const uint8_t value = static_cast<uint8_t>(first + byte);
    for (int bit = 0; bit < 8; ++bit) bits.push_back((value >> bit) & 1);
  }
}

TEST(KelvaneDiscReader, TheRevocationEntryIsTheFirstLeafDownTheZeroBranches) {
  // The first two flags say whether the node has a left and a right child, the third whether an
  // entry follows.
  std::vector<bool> rootLeaf{false, false, true};
  AppendEntry(rootLeaf, 0x10);
  std::optional<RevocationEntry> entry = FindRevocationEntry(Stream(rootLeaf));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->level, 32);
  EXPECT_EQ(entry->entry[0], 0x10);
  EXPECT_EQ(entry->entry[15], 0x1F);
  // 3 flag bits and 128 entry bits make 131 bits, which take 17 bytes.
  EXPECT_EQ(Stream(rootLeaf).size(), 17u);

  // A root with an entry of its own and a left leaf: the entry passed through is not taken.
  std::vector<bool> twoLevels{true, true, true};
  AppendEntry(twoLevels, 0x40);
  twoLevels.insert(twoLevels.end(), {false, false, true});
  AppendEntry(twoLevels, 0x80);
  twoLevels.insert(twoLevels.end(), {false, false, false});
  entry = FindRevocationEntry(Stream(twoLevels));
  ASSERT_TRUE(entry);
  // The left leaf lies one step below the root, so its level is 32 - 1.
  EXPECT_EQ(entry->level, 31);
  EXPECT_EQ(entry->entry[0], 0x80);

  // The root has only a right child, and that node announces an entry whose bits do not follow.
  EXPECT_FALSE(FindRevocationEntry(Stream({false, true, false, false, false, true})));
  EXPECT_FALSE(FindRevocationEntry({}));
}

// The AES-hash's compression checked against openssl's AES: H1 = E_H0(m) XOR m.
TEST(KelvaneDiscReader, AesHashIsMatyasMeyerOseasFromItsLabelledStart) {
  std::vector<uint8_t> message(16);
  for (size_t index = 0; index < 16; ++index) message[index] = static_cast<uint8_t>(index * 7);
  // With -r the digest is printed first in hex, so the first 32 characters are the 16 bytes used
  // below as the AES key.
  const CommandResult initial = RunCommand("printf 'Kelvane AES-hash initial chaining value' | openssl dgst -sha1 -r");
  ASSERT_EQ(initial.exitCode, 0) << initial.output;
  const CommandResult encrypted = RunCommand("printf '" + [&] {
    std::string escaped;
    for (uint8_t byte : message) {
      char octal[8];
      // Octal escapes let the shell's printf emit any byte, among them the zero that begins this
      // message and could not stand in a command line.
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      escaped += octal;
    }
    return escaped;
  }() + "' | openssl enc -aes-128-ecb -nopad -K " + initial.output.substr(0, 32) + " | od -An -tx1 | tr -d ' \\n'");
  ASSERT_EQ(encrypted.exitCode, 0) << encrypted.output;
  std::vector<uint8_t> expected(16);
  for (size_t index = 0; index < 16; ++index) {
    // Two hex digits make one ciphertext byte, and the XOR with the message byte completes the
    // compression step.
    expected[index] = static_cast<uint8_t>(std::stoi(encrypted.output.substr(2 * index, 2), nullptr, 16) ^ message[index]);
  }
  const Block16 digest = AesHash(message);
  EXPECT_EQ(std::vector<uint8_t>(digest.begin(), digest.end()), expected);
  // No length block: zeros up to the next 16 bytes change nothing.
  std::vector<uint8_t> shorter(message.begin(), message.begin() + 5);
  std::vector<uint8_t> padded = shorter;
  padded.resize(16);
  EXPECT_EQ(AesHash(shorter), AesHash(padded));
  EXPECT_EQ(AesHash({}), Block16{});
}

}  // namespace
