#pragma once
// A reader of the Kelvane technology's records on a disc, written from their published layout
// (big-endian fields, four-letter tags) and from the written-down key construction, not from the
// generator's classes: it parses the image's bytes, derives the keys itself, and leaves the
// signature check and the decryption to openssl, so that it agrees with the generator only
// where both follow the format.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvane_reader {

using Block16 = std::array<uint8_t, 16>;

struct Anchor {
  uint64_t securityInformation = 0;
  uint64_t fileTable = 0;
  uint64_t revocationBlock = 0;
  uint64_t securityInformationMirror = 0;
  uint64_t fileTableMirror = 0;
  uint64_t revocationBlockMirror = 0;
};

struct SecurityInformation {
  uint32_t size = 0;
  uint16_t version = 0;
  Block16 keyId{};
  // The number of reliability records less one.
  uint16_t extraRecords = 0;
  std::array<uint8_t, 256> signature{};
  std::vector<std::array<uint8_t, 28>> records;
};

struct FileTableEntry {
  uint64_t block = 0;
  uint64_t blockCount = 0;
  uint8_t flags = 0;
  Block16 digest{};
};

struct FileTable {
  uint16_t version = 0;
  Block16 checkValue1{};
  Block16 checkValue2{};
  uint8_t flags = 0;
  uint32_t entrySize = 0;
  std::vector<FileTableEntry> entries;
};

struct RevocationEntry {
  Block16 entry{};
  uint8_t level = 0;
};

// Each answers nothing for bytes that do not hold the record whole.
std::optional<Anchor> ParseAnchor(std::span<const uint8_t> bytes);
std::optional<SecurityInformation> ParseSecurityInformation(std::span<const uint8_t> bytes);
// The revocation data after its length.
std::optional<std::vector<uint8_t>> ParseRevocationBlock(std::span<const uint8_t> bytes);
std::optional<FileTable> ParseFileTable(std::span<const uint8_t> bytes);
// The entry the content keys take: the first leaf down the key-bit-0 branches of the revocation
// tree, with 32 less its depth.
std::optional<RevocationEntry> FindRevocationEntry(std::span<const uint8_t> tree);

// The key construction.
Block16 AesHash(std::span<const uint8_t> bytes);
Block16 PasswordContribution(const std::u16string& password);
Block16 RevocationContribution(const RevocationEntry& entry);
Block16 ContentKey(std::span<const Block16> contributions);
Block16 SectorIv(const Block16& contentKey, uint32_t sector);
Block16 CheckValue(const Block16& contribution);
// Of password 1 with the further contribution that access mode 1 adds.
Block16 CombinedCheckValue(const Block16& contribution, const Block16& further);

std::string Hex(std::span<const uint8_t> bytes);

// What a disc image holds of the technology, read from its bytes.
struct Disc {
  uint64_t anchorOffset = 0;
  Anchor anchor;
  // Further anchors at the start of a block of the session that point where the first does.
  size_t anchorCopies = 0;
  // Absent (address 0) on a disc that is neither signed nor carries reliability data.
  std::optional<SecurityInformation> securityInformation;
  std::vector<uint8_t> revocationData;
  FileTable fileTable;
  // Whether each mirror holds its original's bytes.
  bool mirrorsMatch = false;
};

// The technology anchor at its place in the header of the session that starts at the given
// block (its block 15, byte 64) or, failing that, at the start of any block; then the records it
// points at. The problem says what could not be read.
std::optional<Disc> ReadDisc(const std::filesystem::path& image, uint64_t blockSize, std::string& problem,
                             uint64_t sessionStart = 0);

// openssl pkeyutl's verdict on the security information's RSA-PSS signature (SHA-1, MGF1-SHA-1,
// empty salt) over the SHA-1 of the session's bytes from its start to the end of the record's
// first 32 bytes, both cut out with dd. Its exit code 0 means verified.
struct Verdict {
  int exitCode = -1;
  std::string output;
};
Verdict VerifySignature(const std::filesystem::path& image, const Disc& disc, uint64_t blockSize,
                        const std::filesystem::path& publicKeyDer, const std::filesystem::path& workFolder,
                        uint64_t sessionStart = 0);

// The entry's blocks decrypted sector by sector with openssl enc -d -aes-128-cbc -nopad, each
// under the content key and its sector's initial value; empty when openssl fails.
std::vector<uint8_t> DecryptEntry(const std::filesystem::path& image, const FileTableEntry& entry,
                                  const Block16& contentKey, uint64_t blockSize,
                                  const std::filesystem::path& workFolder);

// The entry's blocks as they are on the disc.
std::vector<uint8_t> ReadEntry(const std::filesystem::path& image, const FileTableEntry& entry, uint64_t blockSize);

}  // namespace kelvane_reader
