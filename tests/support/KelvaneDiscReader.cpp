#include "support/KelvaneDiscReader.h"

#include <cryptopp/aes.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "support/ImageReaders.h"
#include "support/TemporaryFolder.h"

namespace kelvane_reader {

namespace {

constexpr size_t kAnchorSize = 56;
constexpr size_t kSecurityHeadSize = 32;
constexpr size_t kSecurityInformationSize = 316;
constexpr size_t kRecordSize = 28;
constexpr size_t kFileTableHeaderSize = 56;
constexpr size_t kFileTableEntrySize = 34;
constexpr uint64_t kAnchorHeaderOffsetBlocks = 15;
constexpr uint64_t kAnchorHeaderOffsetBytes = 64;

uint64_t Load(std::span<const uint8_t> bytes, size_t offset, size_t width) {
  uint64_t value = 0;
  for (size_t index = 0; index < width; ++index) value = value << 8 | bytes[offset + index];
  return value;
}

bool HasTag(std::span<const uint8_t> bytes, size_t offset, std::string_view tag) {
  return bytes.size() >= offset + tag.size() && std::memcmp(bytes.data() + offset, tag.data(), tag.size()) == 0;
}

Block16 Take16(std::span<const uint8_t> bytes, size_t offset) {
  Block16 block;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), 16, block.begin());
  return block;
}

Block16 Sha1Prefix(std::span<const uint8_t> bytes) {
  uint8_t digest[CryptoPP::SHA1::DIGESTSIZE];
  CryptoPP::SHA1().CalculateDigest(digest, bytes.data(), bytes.size());
  Block16 prefix;
  std::copy_n(digest, 16, prefix.begin());
  return prefix;
}

Block16 Sha1Prefix(std::string_view label, std::span<const uint8_t> tail = {}) {
  std::vector<uint8_t> bytes(label.begin(), label.end());
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return Sha1Prefix(std::span<const uint8_t>(bytes));
}

Block16 Encrypt(const Block16& key, const Block16& block) {
  CryptoPP::AES::Encryption aes(key.data(), key.size());
  Block16 out;
  aes.ProcessBlock(block.data(), out.data());
  return out;
}

// E_H(m) XOR m.
void Compress(Block16& chain, const Block16& block) {
  const Block16 encrypted = Encrypt(chain, block);
  for (size_t index = 0; index < 16; ++index) chain[index] = encrypted[index] ^ block[index];
}

// Bits least significant first within each byte; 16-byte entries may start at any bit.
class BitStream {
 public:
  explicit BitStream(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  // A bit past the end reads as 0, as a stream that ends early ends the tree.
  bool Bit() {
    if (m_bit >= m_bytes.size() * 8) return false;
    const bool set = (m_bytes[m_bit / 8] >> (m_bit % 8)) & 1;
    ++m_bit;
    return set;
  }
  std::optional<Block16> Bytes16() {
    if (m_bytes.size() * 8 - std::min(m_bit, m_bytes.size() * 8) < 128) return std::nullopt;
    Block16 block{};
    for (uint8_t& byte : block) {
      for (int bit = 0; bit < 8; ++bit) byte |= static_cast<uint8_t>(Bit()) << bit;
    }
    return block;
  }

 private:
  std::span<const uint8_t> m_bytes;
  size_t m_bit = 0;
};

std::vector<uint8_t> ReadRange(const std::filesystem::path& image, uint64_t offset, uint64_t length) {
  std::ifstream file(image, std::ios::binary);
  std::vector<uint8_t> bytes(length);
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return bytes;
}

}  // namespace

std::optional<Anchor> ParseAnchor(std::span<const uint8_t> bytes) {
  if (bytes.size() < kAnchorSize || Load(bytes, 0, 4) != kAnchorSize || !HasTag(bytes, 4, "KTAS")) return std::nullopt;
  Anchor anchor;
  anchor.securityInformation = Load(bytes, 8, 8);
  anchor.fileTable = Load(bytes, 16, 8);
  anchor.revocationBlock = Load(bytes, 24, 8);
  anchor.securityInformationMirror = Load(bytes, 32, 8);
  anchor.fileTableMirror = Load(bytes, 40, 8);
  anchor.revocationBlockMirror = Load(bytes, 48, 8);
  return anchor;
}

std::optional<SecurityInformation> ParseSecurityInformation(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSecurityInformationSize || !HasTag(bytes, 4, "KDSI")) return std::nullopt;
  SecurityInformation information;
  information.size = static_cast<uint32_t>(Load(bytes, 0, 4));
  information.version = static_cast<uint16_t>(Load(bytes, 8, 2));
  information.keyId = Take16(bytes, 10);
  information.extraRecords = static_cast<uint16_t>(Load(bytes, 26, 2));
  const size_t records = information.extraRecords + 1u;
  if (information.size != kSecurityInformationSize + kRecordSize * (records - 1) || bytes.size() < information.size) {
    return std::nullopt;
  }
  std::copy_n(bytes.begin() + kSecurityHeadSize, information.signature.size(), information.signature.begin());
  for (size_t index = 0; index < records; ++index) {
    std::array<uint8_t, 28> record;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(288 + kRecordSize * index), kRecordSize, record.begin());
    information.records.push_back(record);
  }
  return information;
}

std::optional<std::vector<uint8_t>> ParseRevocationBlock(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const uint64_t length = Load(bytes, 0, 4);
  if (bytes.size() - 4 < length) return std::nullopt;
  return std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(length));
}

std::optional<FileTable> ParseFileTable(std::span<const uint8_t> bytes) {
  if (bytes.size() < kFileTableHeaderSize || Load(bytes, 0, 4) != kFileTableHeaderSize || !HasTag(bytes, 4, "KFIT")) {
    return std::nullopt;
  }
  FileTable table;
  table.version = static_cast<uint16_t>(Load(bytes, 8, 2));
  table.checkValue1 = Take16(bytes, 10);
  table.checkValue2 = Take16(bytes, 26);
  table.flags = bytes[42];
  table.entrySize = static_cast<uint32_t>(Load(bytes, 44, 4));
  const uint64_t count = Load(bytes, 48, 8);
  if (table.entrySize != kFileTableEntrySize || (bytes.size() - kFileTableHeaderSize) / kFileTableEntrySize < count) {
    return std::nullopt;
  }
  for (uint64_t index = 0; index < count; ++index) {
    const size_t at = kFileTableHeaderSize + kFileTableEntrySize * index;
    FileTableEntry entry;
    entry.block = Load(bytes, at, 8);
    entry.blockCount = Load(bytes, at + 8, 8);
    entry.flags = bytes[at + 16];
    entry.digest = Take16(bytes, at + 18);
    table.entries.push_back(entry);
  }
  return table;
}

std::optional<RevocationEntry> FindRevocationEntry(std::span<const uint8_t> tree) {
  // Each node: left-child, right-child and entry bits, its entry, then its left subtree; the
  // walk follows left children only, which come first, so no subtree needs skipping.
  BitStream stream(tree);
  for (int depth = 0; depth <= 32 + 64; ++depth) {
    const bool left = stream.Bit();
    const bool right = stream.Bit();
    const bool hasEntry = stream.Bit();
    std::optional<Block16> entry;
    if (hasEntry) entry = stream.Bytes16().value_or(Block16{});
    if (!left && !right && entry) return RevocationEntry{*entry, static_cast<uint8_t>(32 - depth)};
    if (!left) return std::nullopt;
  }
  return std::nullopt;
}

Block16 AesHash(std::span<const uint8_t> bytes) {
  Block16 chain = Sha1Prefix(std::string_view("Kelvane AES-hash initial chaining value"));
  if (bytes.empty()) return Block16{};
  for (size_t at = 0; at < bytes.size(); at += 16) {
    Block16 block{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::min<size_t>(16, bytes.size() - at), block.begin());
    Compress(chain, block);
  }
  return chain;
}

Block16 PasswordContribution(const std::u16string& password) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : password) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return AesHash(bytes);
}

Block16 RevocationContribution(const RevocationEntry& entry) {
  std::vector<uint8_t> bytes(entry.entry.begin(), entry.entry.end());
  bytes.push_back(entry.level);
  return AesHash(bytes);
}

Block16 ContentKey(std::span<const Block16> contributions) {
  Block16 chain = Sha1Prefix(std::string_view("Kelvane content key initial chaining value"));
  for (const Block16& contribution : contributions) Compress(chain, contribution);
  Block16 count{};
  const auto n = static_cast<uint32_t>(contributions.size());
  for (int index = 0; index < 4; ++index) count[12 + index] = static_cast<uint8_t>(n >> (24 - 8 * index));
  Compress(chain, count);
  return chain;
}

Block16 SectorIv(const Block16& contentKey, uint32_t sector) {
  const Block16 ivKey = Sha1Prefix(std::span<const uint8_t>(contentKey));
  Block16 block{};
  for (int index = 0; index < 4; ++index) block[index] = static_cast<uint8_t>(sector >> (24 - 8 * index));
  return Encrypt(ivKey, block);
}

Block16 CheckValue(const Block16& contribution) { return Sha1Prefix("Kelvane check value", contribution); }

Block16 CombinedCheckValue(const Block16& contribution, const Block16& further) {
  std::vector<uint8_t> both(contribution.begin(), contribution.end());
  both.insert(both.end(), further.begin(), further.end());
  return Sha1Prefix("Kelvane combined check value", both);
}

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::optional<Disc> ReadDisc(const std::filesystem::path& image, uint64_t blockSize, std::string& problem,
                             uint64_t sessionStart) {
  Disc disc;
  std::optional<Anchor> anchor;
  const uint64_t headerOffset = (sessionStart + kAnchorHeaderOffsetBlocks) * blockSize + kAnchorHeaderOffsetBytes;
  if ((anchor = ParseAnchor(ReadRange(image, headerOffset, kAnchorSize)))) {
    disc.anchorOffset = headerOffset;
  } else {
    const uint64_t size = std::filesystem::file_size(image);
    for (uint64_t offset = sessionStart * blockSize; offset < size && !anchor; offset += blockSize) {
      if ((anchor = ParseAnchor(ReadRange(image, offset, kAnchorSize)))) disc.anchorOffset = offset;
    }
  }
  if (!anchor) {
    problem = "no technology anchor";
    return std::nullopt;
  }
  disc.anchor = *anchor;
  const uint64_t imageSize = std::filesystem::file_size(image);
  for (uint64_t offset = sessionStart * blockSize; offset < imageSize; offset += blockSize) {
    if (offset == disc.anchorOffset) continue;
    const std::optional<Anchor> copy = ParseAnchor(ReadRange(image, offset, kAnchorSize));
    if (copy && std::memcmp(&*copy, &*anchor, sizeof *anchor) == 0) ++disc.anchorCopies;
  }
  const auto at = [&](uint64_t block, uint64_t length) { return ReadRange(image, block * blockSize, length); };

  std::vector<uint8_t> securityBytes;
  if (anchor->securityInformation != 0) {
    securityBytes = at(anchor->securityInformation, blockSize);
    disc.securityInformation = ParseSecurityInformation(securityBytes);
    if (!disc.securityInformation) {
      problem = "no security information at block " + std::to_string(anchor->securityInformation);
      return std::nullopt;
    }
  }

  const std::vector<uint8_t> revocationBytes = at(anchor->revocationBlock, blockSize);
  std::optional<std::vector<uint8_t>> revocation = ParseRevocationBlock(revocationBytes);
  if (!revocation) {
    problem = "no revocation block at block " + std::to_string(anchor->revocationBlock);
    return std::nullopt;
  }
  disc.revocationData = *revocation;

  const std::vector<uint8_t> tableHead = at(anchor->fileTable, kFileTableHeaderSize);
  if (tableHead.size() < kFileTableHeaderSize) {
    problem = "no file table at block " + std::to_string(anchor->fileTable);
    return std::nullopt;
  }
  const uint64_t tableSize = kFileTableHeaderSize + kFileTableEntrySize * Load(tableHead, 48, 8);
  const std::vector<uint8_t> tableBytes = at(anchor->fileTable, tableSize);
  std::optional<FileTable> table = ParseFileTable(tableBytes);
  if (!table) {
    problem = "no file table at block " + std::to_string(anchor->fileTable);
    return std::nullopt;
  }
  disc.fileTable = *table;

  const size_t securitySize = disc.securityInformation ? disc.securityInformation->size : 0;
  const std::vector<uint8_t> securityCopy(securityBytes.begin(), securityBytes.begin() + static_cast<std::ptrdiff_t>(securitySize));
  const std::vector<uint8_t> revocationCopy(revocationBytes.begin(),
                                            revocationBytes.begin() + 4 + static_cast<std::ptrdiff_t>(revocation->size()));
  disc.mirrorsMatch = (securitySize == 0 ? anchor->securityInformationMirror == 0
                                         : at(anchor->securityInformationMirror, securitySize) == securityCopy) &&
                      at(anchor->revocationBlockMirror, revocationCopy.size()) == revocationCopy &&
                      at(anchor->fileTableMirror, tableSize) == tableBytes;
  return disc;
}

Verdict VerifySignature(const std::filesystem::path& image, const Disc& disc, uint64_t blockSize,
                        const std::filesystem::path& publicKeyDer, const std::filesystem::path& workFolder,
                        uint64_t sessionStart) {
  const uint64_t recordOffset = disc.anchor.securityInformation * blockSize;
  const uint64_t start = sessionStart * blockSize;
  const std::filesystem::path digest = workFolder / "signed-range.sha1";
  const std::filesystem::path signature = workFolder / "signature.bin";
  const std::string cut = "dd if=" + ShellQuote(image) + " iflag=count_bytes,skip_bytes status=none";
  const CommandResult result = RunCommand(
      cut + " skip=" + std::to_string(start) + " count=" + std::to_string(recordOffset + kSecurityHeadSize - start) +
      " | openssl dgst -sha1 -binary > " +
      ShellQuote(digest) + " && " + cut + " skip=" + std::to_string(recordOffset + kSecurityHeadSize) +
      " count=256 > " + ShellQuote(signature) + " && openssl pkeyutl -verify -pubin -keyform DER -inkey " +
      ShellQuote(publicKeyDer) + " -in " + ShellQuote(digest) + " -sigfile " + ShellQuote(signature) +
      " -pkeyopt rsa_padding_mode:pss -pkeyopt rsa_pss_saltlen:0 -pkeyopt digest:sha1 -pkeyopt rsa_mgf1_md:sha1");
  return Verdict{result.exitCode, result.output};
}

std::vector<uint8_t> DecryptEntry(const std::filesystem::path& image, const FileTableEntry& entry,
                                  const Block16& contentKey, uint64_t blockSize,
                                  const std::filesystem::path& workFolder) {
  const std::filesystem::path plain = workFolder / ("plain-" + std::to_string(entry.block));
  std::string script = "set -e; : > " + ShellQuote(plain) + ";";
  for (uint64_t index = 0; index < entry.blockCount; ++index) {
    const uint64_t sector = entry.block + index;
    script += " dd if=" + ShellQuote(image) + " bs=" + std::to_string(blockSize) + " skip=" + std::to_string(sector) +
              " count=1 status=none | openssl enc -d -aes-128-cbc -nopad -K " + Hex(contentKey) + " -iv " +
              Hex(SectorIv(contentKey, static_cast<uint32_t>(sector))) + " >> " + ShellQuote(plain) + ";";
  }
  if (RunCommand("sh -c " + ShellQuote(script)).exitCode != 0) return {};
  const std::string bytes = ReadFileBytes(plain.string());
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> ReadEntry(const std::filesystem::path& image, const FileTableEntry& entry, uint64_t blockSize) {
  return ReadRange(image, entry.block * blockSize, entry.blockCount * blockSize);
}

}  // namespace kelvane_reader
